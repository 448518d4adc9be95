#pragma once
#include <QImage>
#include <QSize>

// EXIF Orientation (1 to 8): how a camera's stored rows are turned and mirrored to show the picture
// the right way up. 1 is as stored; 5 to 8 swap width and height.
bool SwapsSides(int orientation);

// The size as shown of a picture stored at size.
QSize ShownSize(QSize stored, int orientation);

// The stored bitmap turned as shown.
QImage Orientated(const QImage& stored, int orientation);
