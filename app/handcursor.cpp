#include "app/handcursor.h"

#include <QBitmap>
#include <QImage>

namespace brevund {

namespace {

// 'B' black, 'W' white, anything else shows what lies beneath. Rows below the art are empty.
const char* const hand[] = {
    ".....BBB",
    "....BWWWB",
    "....BWWWB",
    "....BWWWB",
    "....BWWWB",
    "....BWWWBBB",
    "....BWWWBWWBBB",
    "....BWWWBWWBWWBBB",
    "....BWWWBWWBWWBWWB",
    ".BB.BWWWBWWBWWBWWB",
    "BWWBBWWWWWWWWWBWWB",
    "BWWWBWWWWWWWWWWWWB",
    ".BWWBWWWWWWWWWWWWB",
    "..BWWWWWWWWWWWWWWB",
    "..BWWWWWWWWWWWWWWB",
    "...BWWWWWWWWWWWWWB",
    "...BWWWWWWWWWWWWB",
    "....BWWWWWWWWWWWB",
    "....BWWWWWWWWWWWB",
    ".....BWWWWWWWWWB",
    ".....BWWWWWWWWWB",
    ".....BBBBBBBBBBB",
};

constexpr int side = 32;
constexpr QPoint fingertip(6, 0);

}  // namespace

QCursor pointingHandCursor()
{
    // Bit 1 in the bitmap is black; bit 1 in the mask makes the pixel opaque.
    QImage bits(side, side, QImage::Format_MonoLSB);
    QImage mask(side, side, QImage::Format_MonoLSB);
    for (QImage* image : {&bits, &mask}) {
        image->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        image->fill(0);
    }
    int y = 0;
    for (const char* row : hand) {
        for (int x = 0; row[x] != '\0'; ++x) {
            bits.setPixel(x, y, row[x] == 'B' ? 1 : 0);
            mask.setPixel(x, y, row[x] == 'B' || row[x] == 'W' ? 1 : 0);
        }
        ++y;
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), fingertip.x(), fingertip.y());
}

}  // namespace brevund
