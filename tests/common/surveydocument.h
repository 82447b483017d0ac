#pragma once

#include <QByteArray>
#include <QString>

// A German flat ODF text document with two headings (the bookmarks), two web
// links, a comment, Cyrillic and Chinese text and a picture of noise
// (1200 by 800 pixels set 6 cm wide); titled unless title is empty.
QByteArray Survey(const QString &title);
