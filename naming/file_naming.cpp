/*
 * Collects the parts of a capture's name and the number to go on from. The setters and Take change
 * the inputs alone; Update searches the folder and stores the number found, which NextName and
 * Next then combine with the parts as they are at that moment.
 */
#include "naming/file_naming.h"

#include <limits>
#include <utility>

#include "naming/next_file_name.h"

namespace velmora {

void FileNaming::SetSaveFolder(std::string folder)
{
    saveFolder_ = std::move(folder);
}

void FileNaming::SetHead(std::string head)
{
    head_ = std::move(head);
}

void FileNaming::SetDigits(int32_t digits)
{
    pattern_ = SerialPattern(digits);
}

void FileNaming::SetExtension(std::string extension)
{
    extension_ = std::move(extension);
}

void FileNaming::SetCounterStart(int32_t start)
{
    counterStart_ = start;
}

void FileNaming::Take(int32_t number)
{
    // The largest number stays the start once taken: there is none after it.
    counterStart_ = number < std::numeric_limits<int32_t>::max() ? number + 1 : number;
}

void FileNaming::Update()
{
    // From a start of 5 with 5 and 6 held, this gives 7.
    nextFileNumber_ = Names().FirstFree(counterStart_).value_or(counterStart_);
}

std::string FileNaming::NextName() const
{
    return Names().Name(nextFileNumber_);
}

NextFile FileNaming::Next() const
{
    return {Names(), nextFileNumber_};
}

CaptureNames FileNaming::Names() const
{
    return {saveFolder_, head_, pattern_, extension_};
}

}  // namespace velmora
