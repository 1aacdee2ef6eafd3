#pragma once
// A shared library that calls one of its own functions through its procedure linkage table
// reaches whatever definition of that name the program loaded first: the program's own, when
// it has one. Linked with -Bsymbolic-functions, the library calls its own definition directly
// and the program's is never called. This reads the table of the library as it is loaded,
// to tell which. Framework-free, tested with libraries of its own.

#include <string_view>

enum class Linkage {
    IntoProgram,       // the library's calls reach the program's definition
    WithinLibraries,   // they reach a definition in a library, the program has none
    BoundInside,       // the library calls the function directly, with no table entry
    LibraryNotLoaded,  // no library of that name is loaded
};

// Where the loaded library whose file name starts with `library` ("libfinal.so") sends its
// calls of the function `symbol` (its name as the linker sees it).
Linkage linkageOf(std::string_view library, const char* symbol);
