#pragma once

// The view's picture of the plan in memory whose pages the system provides when it is mapped,
// in one go, instead of one by one at the first fill of each: a picture of several megabytes
// is otherwise filled at the pace of its page faults.

#include <QImage>
#include <QSize>

// A picture of `size` with RGB32 pixels (not filled), or a null image for an empty size or when
// no memory could be mapped.
QImage NewPlanPicture(QSize size);
