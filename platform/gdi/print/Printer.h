// Printer devices. A printer context is an image device at the printer's resolution: each page
// is drawn into a white image of the printable area, which EndPage hands to Qt's printing (a PDF
// file, or a CUPS printer). GetDeviceCaps reports the resolution (LOGPIXELSX/Y), the printable
// area (HORZRES, VERTRES, HORZSIZE, VERTSIZE), the whole sheet (PHYSICALWIDTH/HEIGHT) and where
// the printable area starts on it (PHYSICALOFFSETX/Y), all in device pixels but the sizes in mm.
#pragma once
#include "platform/gdi/GdiTypes.h"

#define CCHDEVICENAME 32

#define DM_ORIENTATION 0x00000001
#define DM_PAPERSIZE 0x00000002
#define DM_PAPERLENGTH 0x00000004
#define DM_PAPERWIDTH 0x00000008
#define DM_PRINTQUALITY 0x00000400

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

#define DMPAPER_LETTER 1
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B4 12 // JIS B4, 257 x 364 mm
#define DMPAPER_B5 13 // JIS B5, 182 x 257 mm

// The device name of the PDF printer; its output file comes from CreateDCA or StartDocA.
#define PDF_PRINTER_NAME "PDF"

// The printer settings this layer reads (the fields of the Windows record, not its layout).
// A field counts only when its DM_ flag is set; 0 for the paper or the orientation leaves the
// printer's own choice.
struct DEVMODEA {
    char dmDeviceName[CCHDEVICENAME];
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // 0.1 mm, with dmPaperWidth: a sheet of that size
    short dmPaperWidth;
    short dmPrintQuality; // dots per inch when positive
};

struct DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a file: the job goes to that PDF file
    LPCSTR lpszDatatype;
    DWORD fwType;
};

#define SP_ERROR (-1)

// The resolution of a page when the settings name none, and the largest one: a B4 page at
// 600 dots per inch is already an image of 200 MB.
constexpr int kDefaultPrinterDpi = 300;
constexpr int kMaxPrinterDpi = 600;

// device: PDF_PRINTER_NAME, a CUPS printer, or null / "" for the default printer (the PDF
// printer when the system has none). An output file makes any device print to PDF. Null for an
// unknown printer. driver is ignored.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* dm);

// The job: > 0 on success, SP_ERROR otherwise. A PDF is written to a temporary file beside its
// target and renamed over it by EndDoc, so that a failed or aborted job leaves the old file.
int StartDocA(HDC hdc, const DOCINFOA* di);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

// The size of a paper code, portrait, in 0.1 mm; FALSE for codes this layer does not know.
BOOL GetPaperSize(short paperCode, SIZE* tenthsOfMm);
