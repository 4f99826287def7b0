#pragma once

#include <memory>

#include <QByteArray>
#include <QSocketNotifier>

namespace velmora {

// One paste: bytes written to the pipe the pasting program reads, as fast as
// it reads them, from the event loop; the program never waits for a reader.
// A reader that goes before the end ends the paste; the signal the write into
// its closed pipe raises is kept from the process. Needs the Qt application.
class PasteTransfer {
public:
    // Takes the descriptor, and writes what it can at once.
    PasteTransfer(int fd, QByteArray bytes);
    ~PasteTransfer();
    PasteTransfer(const PasteTransfer&) = delete;
    PasteTransfer& operator=(const PasteTransfer&) = delete;

    // Every byte written, or the reader gone; the descriptor is closed.
    bool Finished() const { return fd_ < 0; }

private:
    void WriteMore();
    void Finish();

    int fd_;
    QByteArray bytes_;
    qsizetype written_ = 0;
    std::unique_ptr<QSocketNotifier> writable_;
};

}  // namespace velmora
