#pragma once

namespace qorvi_shell {
// Registers the shell's window classes by name.
void registerClasses();
}
