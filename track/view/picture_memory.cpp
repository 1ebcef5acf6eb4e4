/*
 * Maps anonymous memory for a picture and hands it to a QImage, whose cleanup function unmaps it
 * when the last copy sharing the pixels is gone.
 */
#include "track/view/picture_memory.h"

#include <cstddef>
#include <memory>
#include <sys/mman.h>

namespace {

// What the picture's cleanup gives back.
struct Mapping {
    void* start;
    std::size_t bytes;
};

void Unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->bytes);
    delete mapping;
}

} // namespace

QImage NewPlanPicture(QSize size) {
    if (size.isEmpty())
        return QImage();
    // RGB32 takes 4 bytes a pixel, so 123 x 77 pixels need rows of 492 bytes and 37884 bytes in
    // all.
    const qsizetype bytesPerLine = static_cast<qsizetype>(size.width()) * 4;
    auto mapping = std::make_unique<Mapping>();
    mapping->bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    mapping->start = mmap(nullptr, mapping->bytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapping->start == MAP_FAILED)
        return QImage();
    QImage picture(static_cast<uchar*>(mapping->start), size.width(), size.height(), bytesPerLine,
                   QImage::Format_RGB32, Unmap, mapping.get());
    // Until release() the record still belongs to the unique_ptr, so here only the memory has to
    // be given back by hand.
    if (picture.isNull()) {
        munmap(mapping->start, mapping->bytes);
        return QImage();
    }
    mapping.release(); // the picture's cleanup gives it back
    return picture;
}
