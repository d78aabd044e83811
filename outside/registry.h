#pragma once

namespace outside {
// Registers the stand-ins of the working windows outside this system.
void registerClasses();
}
