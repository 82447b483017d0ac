#pragma once

#include "core/state/directpdfsettings.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Sequence.hxx>

#include <QList>
#include <QString>
#include <variant>

class OfficeConnection;

// One entry of the office PDF export's filter data.
struct PdfFilterSetting
{
    QString name;
    std::variant<bool, int> value;

    bool operator==(const PdfFilterSetting &) const = default;
};

// The filter data entries that say every one of the settings; none for the
// defaults, which leave the export to the office's own settings. A PDF/UA
// file is tagged and shows its title in the window's title bar.
QList<PdfFilterSetting> DirectPdfFilterSettings(const DirectPdfSettings &settings);

// The filter data of the direct export: empty for the defaults. Otherwise
// the office's own PDF export settings with the entries above over them:
// given any filter data, the export takes its built-in value for every entry
// left out, which is not always the office's setting (comments, for one),
// so each entry the settings do not name keeps what an export without
// filter data would use. May throw UNO exceptions.
css::uno::Sequence<css::beans::PropertyValue> DirectPdfFilterData(OfficeConnection &connection,
                                                                 const DirectPdfSettings &settings);
