/*
 * Sorts a multipart body into one file on disk and a map of text fields, and from these into a
 * ServiceForm. Begin opens a part, Take receives its bytes in as many pieces as they come, and
 * Finish has to run once afterwards, also when the reading was broken off. Whether m_file is set
 * tells Take where the bytes go.
 */
#include "service/formupload.h"

#include "service/requestfolder.h"
#include "support/translation/translation.h"

namespace {
// A settings text is a few kilobytes; no field of the form comes near this.
constexpr qsizetype kLongestFieldBytes = 1024 * 1024;

const char kFileField[] = "file";
const char *const kTextFields[] = {"format", "settings", "password", "firstPage", "lastPage"};

// A field that was not sent gives nullopt, one sent empty gives an empty text.
std::optional<QString> TextOf(const QMap<QString, QByteArray> &fields, const char *name)
{
    const auto found = fields.constFind(QLatin1String(name));
    return found == fields.cend() ? std::nullopt : std::optional<QString>(QString::fromUtf8(*found));
}
} // namespace

FormUpload::FormUpload(const RequestFolder &folder, qint64 maxFileBytes)
    : m_folder(folder)
    , m_maxFileBytes(maxFileBytes)
{
}

bool FormUpload::Begin(const httplib::MultipartFormData &part)
{
    m_file.reset();
    m_field = QString::fromStdString(part.name);
    if (m_field == QLatin1String(kFileField)) {
        m_field.clear();
        // sourcePath stays set after the first file's QFile is gone, so it also marks that a file
        // was seen.
        if (!m_form.sourcePath.isEmpty()) {
            m_error = Tr("the form holds more than one file");
            return false;
        }
        m_form.sourceName = SafeBaseName(QString::fromStdString(part.filename));
        m_form.sourcePath = m_folder.InputFolder() + m_form.sourceName;
        m_file = std::make_unique<QFile>(m_form.sourcePath);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_error = Tr("Can't write %1: %2").arg(m_form.sourceName, m_file->errorString());
            return false;
        }
        return true;
    }
    const bool known = std::any_of(std::begin(kTextFields), std::end(kTextFields),
                                   [this](const char *name) { return m_field == QLatin1String(name); });
    if (!known || m_fields.contains(m_field)) {
        m_error = Tr("the form field \"%1\" is unknown or given twice").arg(m_field);
        return false;
    }
    // Entered before any bytes come, so an empty part counts as given and a second one of its name
    // is refused.
    m_fields.insert(m_field, QByteArray());
    return true;
}

bool FormUpload::Take(const char *data, size_t length)
{
    if (m_file) {
        m_fileBytes += qint64(length);
        // A file of exactly the limit passes. Going over sets no error text, which lets the caller
        // answer 413 rather than 400.
        if (m_fileBytes > m_maxFileBytes) {
            m_tooLarge = true;
            return false;
        }
        if (m_file->write(data, qint64(length)) != qint64(length)) {
            m_error = Tr("Can't write %1: %2").arg(m_form.sourceName, m_file->errorString());
            return false;
        }
        return true;
    }
    QByteArray &field = m_fields[m_field];
    if (field.size() + qsizetype(length) > kLongestFieldBytes) {
        m_error = Tr("the form field \"%1\" is longer than %2 KiB").arg(m_field).arg(kLongestFieldBytes / 1024);
        return false;
    }
    field.append(data, qsizetype(length));
    return true;
}

void FormUpload::Finish()
{
    // QFile buffers its writes, so a full disk may show only here; an earlier error is kept.
    if (m_file && !m_file->flush() && m_error.isEmpty())
        m_error = Tr("Can't write %1: %2").arg(m_form.sourceName, m_file->errorString());
    m_file.reset();
    m_form.format = TextOf(m_fields, "format").value_or(QString()).trimmed();
    m_form.settings = TextOf(m_fields, "settings");
    m_form.password = TextOf(m_fields, "password");
    m_form.firstPage = TextOf(m_fields, "firstPage");
    m_form.lastPage = TextOf(m_fields, "lastPage");
}
