#pragma once

#include "core/state/conversionoptions.h"

#include <QString>

class PostScriptRenderer;
class WordApplication;

// Image n of a print file's pages: the print file's path without its
// extension, then n, then ".png".
QString PageImagePath(const QString &printFile, int page);

// Makes a Word document whose pages are pictures of the printed pages: the
// print file becomes page images through Ghostscript (with the picture
// formats' output settings), a new document with zero
// margins gets one picture per page, each the size of its page, in page
// order, and is saved in saveFormat. The page images are removed on every
// path. Returns an error text, empty on success.
QString AssemblePictureDocument(WordApplication &application, PostScriptRenderer &renderer, int pageCount,
                                const QString &program, const QString &printFile, const GhostscriptOutput &output,
                                const QString &destination, int saveFormat);
