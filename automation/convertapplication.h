#pragma once

#include "automation/folderconversion.h"

#include <QDBusContext>
#include <QObject>

// The object behind /ConvertApplication. Every ConvertFolder call becomes a
// request and is answered when that request is done, so the bus is never
// held up by a conversion; calls keep their own answers whichever client
// sent them, and an answer to a client that has left is simply dropped.
class ConvertApplication : public QObject, protected QDBusContext
{
    Q_OBJECT
    // The generated adaptor reaches the property by its name.
    Q_PROPERTY(bool Visible READ visible WRITE setVisible)
public:
    explicit ConvertApplication(FolderConversion conversion, QObject *parent = nullptr);

    // Calls received and not yet answered.
    int PendingCalls() const { return m_pendingCalls; }

    // The members of the interface, called by the generated adaptor.
    QString ConvertFolder(const QString &srcFilePath, const QString &destFilePath, const QString &destFileFormat,
                          int isSubFolder, const QString &option);
    // The service never shows a window, so it reports itself invisible and
    // ignores a request to show itself.
    bool visible() const { return false; }
    void setVisible(bool) {}

Q_SIGNALS:
    // The first call arrived while none was pending.
    void CallsStarted();
    // The last pending call was answered.
    void CallsFinished();

private:
    FolderConversion m_conversion;
    int m_pendingCalls = 0;
};
