#pragma once

#include "service/serviceform.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <httplib.h>
#include <memory>

class RequestFolder;

// Takes the parts of a multipart/form-data body as cpp-httplib hands them
// over: the "file" part goes to the request's folder as it arrives, the
// other fields are kept as text. The body stops being read once the file
// passes the upload limit or a field is not one of the form's.
class FormUpload
{
public:
    FormUpload(const RequestFolder &folder, qint64 maxFileBytes);

    // For cpp-httplib's content reader: false stops the reading.
    bool Begin(const httplib::MultipartFormData &part);
    bool Take(const char *data, size_t length);
    // After the last part: closes the file and fills in the text fields.
    void Finish();

    bool TooLarge() const { return m_tooLarge; }
    // Why the form is refused (an unknown or repeated field, a file that
    // could not be written); empty when it is not.
    const QString &Error() const { return m_error; }
    const ServiceForm &Form() const { return m_form; }

private:
    const RequestFolder &m_folder;
    qint64 m_maxFileBytes;
    ServiceForm m_form;
    std::unique_ptr<QFile> m_file;
    // The text field being read, and those read.
    QString m_field;
    QMap<QString, QByteArray> m_fields;
    qint64 m_fileBytes = 0;
    bool m_tooLarge = false;
    QString m_error;
};
