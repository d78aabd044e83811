#pragma once

namespace veldapages {
// Registers the library's window classes and data-window definitions by name.
void registerClasses();
}
