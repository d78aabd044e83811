#include "outside/registry.h"

namespace outside {

void registerClasses()
{
}

} // namespace outside
