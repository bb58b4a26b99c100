// SPDX-License-Identifier: GPL-3.0-or-later
// Font discovery keeps a cache for the life of the process that the leak
// checker reports at exit; it belongs to the system's font library, not to
// this program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
