#pragma once

#include <QTranslator>

// Answers Qt's tr() and the code generated from window definitions from the
// product's gettext catalogue, so that one catalogue serves every text. The
// context is not part of the message id.
class GettextTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;
};
