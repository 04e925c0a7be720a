#pragma once
// The largest single allocation made on this thread while a Watch lives, by
// any way the process allocates (operator new, and malloc and realloc, as
// Qt's lists and strings do): a test tells whether some work holds one piece
// of memory that grows with its rows (moved whole into fresh memory as it
// grows) or keeps them in pieces.
#include <cstddef>

namespace allocationprobe {

class Watch {
public:
    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    // The largest request so far, in bytes.
    std::size_t largest() const;
};

}  // namespace allocationprobe
