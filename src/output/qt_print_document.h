#pragma once
// Lays a print document out on paper-sized pages with Qt: RTF through our RTF
// reader, HTML through the rich-text document's HTML, on the page of the page
// setup (size, orientation, margins, font). The print dialog prints it on a
// QPrinter; `talum print` writes PDF files with it.

#include <string>
#include <string_view>

#include "output/page_setup.h"
#include "output/print_document.h"

class QPagedPaintDevice;
class QTextDocument;

namespace talum {

// Gives the device the page's size, orientation and margins.
void ApplyPageSetup(QPagedPaintDevice& device, const PageSetup& page);

// Fills `text` with the document in the page's font, laid out for the device's
// printable area, ready for QTextDocument::print on it. Call ApplyPageSetup first.
void LayOutPrintDocument(QTextDocument& text, PrintKind kind, std::string_view document, const PageSetup& page,
                         QPagedPaintDevice& device);

// The document as a PDF file; an empty text when it was written, else what failed.
// Needs a QGuiApplication.
std::string WritePrintPdf(PrintKind kind, std::string_view document, const PageSetup& page, const std::string& path);

}  // namespace talum
