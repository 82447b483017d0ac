#pragma once

#include <QString>

// A caption under a tool bar icon. A long one goes on two lines, broken at
// the space nearest its middle, so that a tool bar in a language with long
// words ("Überwachung hinzufügen") still shows every button at the window's
// size instead of hiding some behind its extension button.
QString ToolBarCaption(const QString &text);
