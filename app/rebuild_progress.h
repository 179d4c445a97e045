// The start-up's window while club.db reads sessions back from the lap logs
// and GP files: shown at the first file, the count of files read, gone when
// the object goes. The toolkit runs between files so the window is drawn.
#pragma once

#include <memory>

class QLabel;

namespace quen {

class RebuildProgress {
public:
    RebuildProgress();
    ~RebuildProgress();
    RebuildProgress(const RebuildProgress&) = delete;
    RebuildProgress& operator=(const RebuildProgress&) = delete;

    void Show(int done, int total);

private:
    std::unique_ptr<QLabel> window_;
};

} // namespace quen
