// Reads arbitrary bytes as an OBJ text, and its second half also as the MTL text, through the
// editor's import.

#include "formwerk/language/statement_generators.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    formwerk::language::ImportObjText(text, nullptr, "fuzz.obj");
    const std::string mtl(text.substr(size / 2));
    formwerk::language::ImportObjText(text.substr(0, size / 2), &mtl, "fuzz.obj");
    formwerk::language::ObjMaterialLibrary(text);
    return 0;
}
