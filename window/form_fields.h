// FormFields: the seam through which the computation and the dialog behaviour
// reach the window. Each operation acts on one control, named by its number
// (resources/control_ids.h), and leaves every other control alone. Reading
// never fails: an empty or unreadable number reads as 0, an empty text as "".
#ifndef QUORVANE_FORM_FIELDS_H
#define QUORVANE_FORM_FIELDS_H

#include <cstdint>

// The first 13 characters of a field, NUL-terminated. Aligned as two words,
// which is how it is handed back from a read.
struct alignas(8) FieldText {
    char chars[14];
};

// One window's five field operations. `window` is handed back to each of them
// unchanged; what it points at belongs to the front end.
struct FormFields {
    void* window;
    std::uint32_t (*readUnsigned)(void* window, int control);
    FieldText (*readText)(void* window, int control);
    bool (*isChecked)(void* window, int control);
    void (*writeUnsigned)(void* window, int control, std::uint32_t value);
    void (*writeText)(void* window, int control, const char* text);
};

// The control's text as a 32-bit unsigned decimal number, or 0.
inline std::uint32_t ReadUnsigned(const FormFields& fields, int control) {
    return fields.readUnsigned(fields.window, control);
}

// At most the control's first 13 characters.
inline FieldText ReadText(const FormFields& fields, int control) {
    return fields.readText(fields.window, control);
}

inline bool IsChecked(const FormFields& fields, int control) {
    return fields.isChecked(fields.window, control);
}

// The control shows `value` as unsigned decimal text.
inline void WriteUnsigned(const FormFields& fields, int control, std::uint32_t value) {
    fields.writeUnsigned(fields.window, control, value);
}

inline void WriteText(const FormFields& fields, int control, const char* text) {
    fields.writeText(fields.window, control, text);
}

#endif
