/*
 * Finds where a loaded library's calls of one function end up by reading that library's tables in
 * memory. linkageOf has the loader walk its objects through findLibrary, gathers the table
 * addresses from the dynamic section and lets slotOf search for the symbol. The address in the
 * slot is then traced to the object that holds it, and that object is compared with the program's
 * own link map.
 */
#include "app/input/linkage_table.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

struct LoadedLibrary {
    std::string_view wanted;
    ElfW(Addr) base = 0;
    const ElfW(Dyn) * dynamic = nullptr;
};

// r_info packs the symbol's index together with the relocation type, split differently in 32-bit
// and 64-bit objects.
std::size_t symbolIndex(ElfW(Xword) info) {
#if __ELF_NATIVE_CLASS == 64
    return ELF64_R_SYM(info);
#else
    return ELF32_R_SYM(info);
#endif
}

// The loader gives the places of a loaded library as numbers.
template <typename T>
const T* atAddress(ElfW(Addr) address) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the one way to a loaded library's tables
    return reinterpret_cast<const T*>(address);
}

int findLibrary(dl_phdr_info* info, std::size_t, void* data) {
    auto& library = *static_cast<LoadedLibrary*>(data);
    std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // Matching the start lets "libfinal.so" find "libfinal.so.0". Returning 0 makes
    // dl_iterate_phdr go on to the next object; the 1 below ends the walk at the first match.
    if (name.substr(0, library.wanted.size()) != library.wanted) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            library.dynamic = atAddress<ElfW(Dyn)>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    library.base = info->dlpi_addr;
    return 1;
}

// The loader has made most addresses of the dynamic section absolute, not all loaders alike.
template <typename T>
const T* addressIn(const LoadedLibrary& library, ElfW(Addr) value) {
    // With a base of 0x7000, the value 0x300 is still an offset and becomes 0x7300, while 0x7300
    // is already absolute and stays.
    return atAddress<T>(value < library.base ? value + library.base : value);
}

// The slot of the library's linkage table that holds where its calls of `symbol` go.
template <typename Relocation>
void* const* slotOf(const LoadedLibrary& library, const Relocation* table, std::size_t size,
                    const ElfW(Sym) * symbols, const char* names, const char* symbol) {
    // The size is in bytes, as DT_PLTRELSZ gives it, so it is divided to get the number of
    // entries.
    for (std::size_t i = 0; i < size / sizeof(Relocation); ++i) {
        const ElfW(Sym)& entry = symbols[symbolIndex(table[i].r_info)];
        if (std::strcmp(names + entry.st_name, symbol) == 0)
            return atAddress<void*>(library.base + table[i].r_offset);
    }
    return nullptr;
}

const link_map* objectHolding(const void* address) {
    Dl_info info{};
    link_map* object = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP))
        return nullptr;
    return object;
}

const link_map* program() {
    link_map* object = nullptr;
    // A null name gives a handle on the main program, which stays loaded after dlclose, so the
    // link map remains valid.
    if (void* self = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD)) {
        dlinfo(self, RTLD_DI_LINKMAP, &object);
        dlclose(self);
    }
    return object;
}

}  // namespace

Linkage linkageOf(std::string_view library, const char* symbol) {
    LoadedLibrary loaded{library};
    if (!dl_iterate_phdr(findLibrary, &loaded) || !loaded.dynamic) return Linkage::LibraryNotLoaded;
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    ElfW(Addr) table = 0;
    std::size_t size = 0;
    ElfW(Sxword) kind = DT_RELA;
    // The entries may come in any order, so the loop only collects; the relocation table is read
    // once its kind and size are known.
    for (const ElfW(Dyn)* entry = loaded.dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_SYMTAB:
            symbols = addressIn<ElfW(Sym)>(loaded, entry->d_un.d_ptr);
            break;
        case DT_STRTAB:
            names = addressIn<char>(loaded, entry->d_un.d_ptr);
            break;
        case DT_JMPREL:
            table = entry->d_un.d_ptr;
            break;
        case DT_PLTRELSZ:
            size = entry->d_un.d_val;
            break;
        case DT_PLTREL:
            kind = ElfW(Sxword)(entry->d_un.d_val);
            break;
        default:
            break;
        }
    }
    if (!symbols || !names || !table) return Linkage::BoundInside;
    void* const* slot =
        kind == DT_RELA
            ? slotOf(loaded, addressIn<ElfW(Rela)>(loaded, table), size, symbols, names, symbol)
            : slotOf(loaded, addressIn<ElfW(Rel)>(loaded, table), size, symbols, names, symbol);
    if (!slot) return Linkage::BoundInside;
    // A slot bound lazily still leads back into the library until the first call; that call
    // takes the first definition in the program's order, as this look-up does.
    const void* target = *slot;
    const link_map* holder = objectHolding(target);
    if (!holder || holder->l_addr == loaded.base) {
        target = dlsym(RTLD_DEFAULT, symbol);
        holder = target ? objectHolding(target) : nullptr;
    }
    // Comparing pointers is enough, since the loader keeps one link map for each loaded object.
    return holder && holder == program() ? Linkage::IntoProgram : Linkage::WithinLibraries;
}
