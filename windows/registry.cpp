#include "windows/registry.h"

namespace veldapages {

void registerClasses()
{
}

} // namespace veldapages
