#pragma once

namespace velmora {

// Qt's bus thread hands a failed call's error on (as a queued signal carrying
// a QDBusError and a QDBusMessage) after it has woken the caller, so it may
// still be at it while the program exits. The toolkit's registry of types is
// a static, and statics end in the reverse order of their making: made
// before the bus thread, it outlives that thread. Call first in main.
void MakeTheTypeRegistryOutliveTheBusThread();

}  // namespace velmora
