#pragma once

#include <algorithm>
#include <vector>

class UnoDocument;

// The open documents of one office, newest last: Application.Run works in
// the document opened most recently.
class ActiveDocuments
{
public:
    void Add(UnoDocument *document) { m_documents.push_back(document); }
    void Remove(UnoDocument *document) { std::erase(m_documents, document); }
    UnoDocument *Newest() const { return m_documents.empty() ? nullptr : m_documents.back(); }
    std::vector<UnoDocument *> All() const { return m_documents; }

private:
    std::vector<UnoDocument *> m_documents;
};
