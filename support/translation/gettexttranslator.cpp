/*
 * Forwards Qt's text lookups to Tr(), leaving out context, disambiguation and plural number.
 */
#include "support/translation/gettexttranslator.h"

#include "support/translation/translation.h"

QString GettextTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    return Tr(sourceText);
}

bool GettextTranslator::isEmpty() const
{
    return false;
}
