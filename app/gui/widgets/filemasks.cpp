/*
 * Supplies fixed lists of file masks, once as plain choices joined by semicolons and once as name
 * filters in the form that Qt's file dialog reads.
 */
#include "app/gui/widgets/filemasks.h"

#include "support/translation/translation.h"

QStringList FileMaskChoices()
{
    return {QStringLiteral("*.docx"),
            QStringLiteral("*.doc"),
            QStringLiteral("*.doc;*.docx"),
            QStringLiteral("*.htm;*.html"),
            QStringLiteral("*.rtf"),
            QStringLiteral("*.txt"),
            QStringLiteral("*.doc;*.docx;*.htm;*.html;*.rtf;*.txt"),
            QStringLiteral("*.ps;*.prn;*.pdf"),
            QStringLiteral("*.*")};
}

QStringList AddFilesDialogFilters()
{
    // Each mask becomes its own description: "*.doc;*.docx" turns into "*.doc;*.docx (*.doc
    // *.docx)", where the part in parentheses does the matching.
    const QStringList masks{QStringLiteral("*.docx"),
                            QStringLiteral("*.doc"),
                            QStringLiteral("*.doc;*.docx"),
                            QStringLiteral("*.htm;*.html"),
                            QStringLiteral("*.rtf"),
                            QStringLiteral("*.txt"),
                            QStringLiteral("*.doc;*.docx;*.rtf;*.txt;*.htm;*.html"),
                            QStringLiteral("*.ps;*.prn;*.pdf")};
    QStringList filters;
    // Qt separates the masks of one filter by blanks.
    for (const QString &mask : masks)
        filters << mask + " (" + QString(mask).replace(';', ' ') + ')';
    // Added after the loop because its description is translated words and not a mask. The pattern
    // "*" also matches names without a dot.
    filters << Tr("All Files") + QStringLiteral(" (*)");
    return filters;
}
