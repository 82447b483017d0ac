#pragma once

class OutputFormatSettings;
class SettingsBinder;
class QWidget;

// The "Direct PDF" page: the settings of the office's own PDF export, its
// controls bound to them and its default button running "SetDirectPDFDefault".
QWidget *BuildDirectPdfPage(SettingsBinder &binder, OutputFormatSettings &settings);
