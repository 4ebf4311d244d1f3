// Reads dialog template 119 and icon group 111 out of the built quorvane.exe
// and checks them against the dialog's list of controls, control by control.
#include "exe_under_test.h"

#include "resources/dialog_layout.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr WORD kEnglishUnitedStates = 1033;
// Ordinals that dialog templates use in place of the names of the system's own window classes.
constexpr WORD kButtonAtom = 0x80, kEditAtom = 0x81, kStaticAtom = 0x82, kListBoxAtom = 0x83;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

struct KindExpectation {
    WORD classAtom;
    DWORD style;
};

// What each kind of control is, written out bit by bit; WS_GROUP comes on top
// where a control starts a group.
KindExpectation Expected(ControlKind kind) {
    // Of these kinds, the two edit boxes that take input carry WS_TABSTOP; the result box is
    // read-only and goes without. NumberBox and TextBox differ in ES_NUMBER alone.
    switch (kind) {
    case ControlKind::Label:
        return {kStaticAtom, kChild | SS_LEFT};
    case ControlKind::NumberBox:
        return {kEditAtom, kChild | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_NUMBER};
    case ControlKind::TextBox:
        return {kEditAtom, kChild | WS_BORDER | WS_TABSTOP | ES_LEFT};
    case ControlKind::ResultBox:
        return {kEditAtom, kChild | WS_BORDER | ES_LEFT | ES_READONLY};
    case ControlKind::GroupBox:
        return {kButtonAtom, kChild | BS_GROUPBOX};
    case ControlKind::Radio:
        return {kButtonAtom, kChild | BS_AUTORADIOBUTTON};
    case ControlKind::ListBox:
        return {kListBoxAtom, kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT};
    }
    // A value outside the cases gets atom 0, which fails the class check of the control concerned.
    return {};
}

// A string or an ordinal, as the template stores names.
struct NameOrOrdinal {
    std::wstring name;
    // Stays -1 when the template holds text. Stored ordinals are 16-bit and unsigned, so none can
    // be mistaken for it.
    int ordinal = -1;
};

// Walks a resource's bytes front to back; running past the end fails the test.
struct Reader {
    // Borrowed, not owned: the bytes must outlive the reader. Offsets count from the start of the
    // resource.
    const BYTE* bytes;
    std::size_t size;
    std::size_t at = 0;

    template <typename T>
    T Next() {
        T value{};
        // ADD_FAILURE does not leave the function, so a read past the end moves to the end and
        // returns zero. Later reads fail the same way instead of touching memory outside the
        // resource.
        if (at + sizeof value > size) {
            ADD_FAILURE() << "resource ends at byte " << size;
            at = size;
            return value;
        }
        // Copied rather than read through a cast pointer, because fields need not be aligned: the
        // first DWORD of an icon group entry is at offset 14.
        std::memcpy(&value, bytes + at, sizeof value);
        at += sizeof value;
        return value;
    }

    std::wstring String() {
        std::wstring text;
        // The closing zero is consumed, which leaves the reader on the field after the string.
        // Running out of bytes ends the loop as well.
        for (wchar_t c = Next<WORD>(); c != 0 && at < size; c = Next<WORD>()) {
            text += c;
        }
        return text;
    }

    NameOrOrdinal Name() {
        const WORD first = Next<WORD>();
        if (first == 0xFFFF) {
            return {L"", Next<WORD>()};
        }
        // The word was the first character of a string, or its terminator, so step back and let
        // String() read it again. An absent name is a lone zero word and comes out as empty text
        // with ordinal -1.
        at -= sizeof first;
        return {String()};
    }

    // Rounds up to a multiple of four: 26 becomes 28, and 28 stays.
    void AlignToDword() { at = (at + 3) & ~std::size_t{3}; }
};

// Widens char by char without a code page, which is right for ASCII text.
std::wstring Wide(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

// Points into the loaded module, so it is valid until TearDown frees that. Null bytes mean the
// resource was not found.
struct Resource {
    const BYTE* bytes = nullptr;
    DWORD size = 0;
};

class ResourceTest : public testing::Test {
  protected:
    void SetUp() override {
        // Loaded as data: the resources can be read, but none of the program's code runs.
        module_ = LoadLibraryExW(ExeUnderTest.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "cannot load the resources of quorvane.exe";
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a failed assertion in SetUp, when there may be no
        // module to free.
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }

    Resource Find(LPCWSTR type, int number) {
        HRSRC found =
            FindResourceExW(module_, type, MAKEINTRESOURCEW(number), kEnglishUnitedStates);
        if (found == nullptr) {
            ADD_FAILURE() << "no resource " << number << " in language 1033";
            return {};
        }
        // Neither the loaded resource nor the locked pointer needs releasing; both go with the
        // module.
        return {static_cast<const BYTE*>(LockResource(LoadResource(module_, found))),
                SizeofResource(module_, found)};
    }

    std::vector<WORD> Languages(LPCWSTR type, int number) {
        std::vector<WORD> languages;
        // The callback cannot capture, so the vector travels through the LONG_PTR argument. A
        // missing resource leaves the vector empty, which then differs from the expected single
        // language.
        EnumResourceLanguagesW(
            module_, type, MAKEINTRESOURCEW(number),
            [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) -> BOOL {
                reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
                return TRUE;
            },
            reinterpret_cast<LONG_PTR>(&languages));
        return languages;
    }

    HMODULE module_ = nullptr;
};

TEST_F(ResourceTest, DialogTemplateHeader) {
    EXPECT_EQ(Languages(RT_DIALOG, IDD_MAIN_DIALOG), std::vector<WORD>{kEnglishUnitedStates});
    const Resource dialog = Find(RT_DIALOG, IDD_MAIN_DIALOG);
    ASSERT_NE(dialog.bytes, nullptr);
    Reader in{dialog.bytes, dialog.size};

    // The fields are read in the order the extended template stores them, so a read added, dropped
    // or given another width shifts every check after it.
    EXPECT_EQ(in.Next<WORD>(), 1) << "version of an extended template";
    EXPECT_EQ(in.Next<WORD>(), 0xFFFF) << "signature of an extended template";
    EXPECT_EQ(in.Next<DWORD>(), 0u) << "help id";
    EXPECT_EQ(in.Next<DWORD>(), 0u) << "extended style";
    EXPECT_EQ(in.Next<DWORD>(),
              DWORD{WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | DS_FIXEDSYS});
    EXPECT_EQ(in.Next<WORD>(), kDialogControlCount);
    EXPECT_EQ(in.Next<SHORT>(), 0);
    EXPECT_EQ(in.Next<SHORT>(), 0);
    EXPECT_EQ(in.Next<SHORT>(), MAIN_DIALOG_WIDTH);
    EXPECT_EQ(in.Next<SHORT>(), MAIN_DIALOG_HEIGHT);
    EXPECT_EQ(in.Next<WORD>(), 0) << "menu";
    EXPECT_EQ(in.Next<WORD>(), 0) << "window class";
    EXPECT_EQ(in.String(), Wide(kDialogCaption));
    // The font fields are present because the style includes DS_SETFONT.
    EXPECT_EQ(in.Next<WORD>(), 8) << "point size";
    EXPECT_EQ(in.Next<WORD>(), 0) << "weight";
    EXPECT_EQ(in.Next<BYTE>(), 0) << "italic";
    EXPECT_EQ(in.Next<BYTE>(), 0) << "character set";
    EXPECT_EQ(in.String(), L"MS Shell Dlg");
}

TEST_F(ResourceTest, DialogControlsFollowTheListInOrder) {
    const Resource dialog = Find(RT_DIALOG, IDD_MAIN_DIALOG);
    ASSERT_NE(dialog.bytes, nullptr);
    Reader in{dialog.bytes, dialog.size};
    // Two WORDs, three DWORDs, the control count and four SHORTs: 4 + 12 + 2 + 8 = 26.
    in.at = 26; // past the fixed part of the header
    in.Name();  // menu
    in.Name();  // window class
    in.String();
    in.at += 6; // point size, weight, italic, character set
    in.String();

    for (const DialogControl& control : kDialogControls) {
        SCOPED_TRACE(testing::Message() << "control " << (&control - kDialogControls) + 1 << " \""
                                        << control.text << "\" (" << control.number << ")");
        const KindExpectation kind = Expected(control.kind);
        // Each control entry starts on a DWORD boundary. The text before it has any length, so the
        // padding must be skipped here.
        in.AlignToDword();
        EXPECT_EQ(in.Next<DWORD>(), 0u) << "help id";
        EXPECT_EQ(in.Next<DWORD>(), 0u) << "extended style";
        EXPECT_EQ(in.Next<DWORD>(), kind.style | (control.startsGroup ? WS_GROUP : 0));
        EXPECT_EQ(in.Next<SHORT>(), control.x);
        EXPECT_EQ(in.Next<SHORT>(), control.y);
        EXPECT_EQ(in.Next<SHORT>(), control.width);
        EXPECT_EQ(in.Next<SHORT>(), control.height);
        // The template stores the number as an unsigned DWORD; the cast lets a negative control
        // number compare equal.
        EXPECT_EQ(static_cast<std::int32_t>(in.Next<DWORD>()), control.number);
        const NameOrOrdinal windowClass = in.Name();
        EXPECT_EQ(windowClass.ordinal, kind.classAtom) << "class stored as an atom";
        const NameOrOrdinal text = in.Name();
        // -1 shows that the text was stored as a string and not as a resource ordinal.
        EXPECT_EQ(text.ordinal, -1);
        EXPECT_EQ(text.name, Wide(control.text));
        EXPECT_EQ(in.Next<WORD>(), 0) << "creation data";
    }
    // The resource's size is compared after padding, so the position has to be rounded up first.
    in.AlignToDword();
    EXPECT_EQ(in.at, dialog.size) << "nothing follows the last control";
}

// Icon images are stored as a bitmap header, the colour table and the pixels.
TEST_F(ResourceTest, IconGroupHoldsSixteenColourImagesOfBothSizes) {
    EXPECT_EQ(Languages(RT_GROUP_ICON, IDI_MAIN_ICON), std::vector<WORD>{kEnglishUnitedStates});
    const Resource group = Find(RT_GROUP_ICON, IDI_MAIN_ICON);
    ASSERT_NE(group.bytes, nullptr);
    Reader in{group.bytes, group.size};
    EXPECT_EQ(in.Next<WORD>(), 0);
    EXPECT_EQ(in.Next<WORD>(), 1) << "icons, not cursors";
    // An assertion, since the loop below reads exactly two entries.
    ASSERT_EQ(in.Next<WORD>(), 2) << "images";

    const int sizes[] = {16, 32};
    for (int image = 0; image < 2; ++image) {
        SCOPED_TRACE(testing::Message() << "image " << image + 1);
        const int size = sizes[image];
        EXPECT_EQ(in.Next<BYTE>(), size) << "width";
        EXPECT_EQ(in.Next<BYTE>(), size) << "height";
        EXPECT_EQ(in.Next<BYTE>(), 16) << "colours";
        EXPECT_EQ(in.Next<BYTE>(), 0);
        EXPECT_EQ(in.Next<WORD>(), 1) << "planes";
        EXPECT_EQ(in.Next<WORD>(), 4) << "bits per pixel";
        // The group repeats each image's byte count and names its RT_ICON resource by number; both
        // are followed to the image itself, so a group and images that disagree are noticed.
        const DWORD bytes = in.Next<DWORD>();
        const WORD number = in.Next<WORD>();
        EXPECT_EQ(number, image + 1) << "icon resource number";

        const Resource icon = Find(RT_ICON, number);
        ASSERT_NE(icon.bytes, nullptr);
        EXPECT_EQ(icon.size, bytes);
        BITMAPINFOHEADER header{};
        // Must stop the test before the copy, which would otherwise read past a shorter resource.
        ASSERT_GE(icon.size, sizeof header);
        std::memcpy(&header, icon.bytes, sizeof header);
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size) << "colour pixels and transparency mask";
        EXPECT_EQ(header.biBitCount, 4);
        EXPECT_EQ(header.biCompression, DWORD{BI_RGB});
    }
    // A 6-byte header and two 14-byte entries, so 34 bytes.
    EXPECT_EQ(in.at, group.size);
}

} // namespace
