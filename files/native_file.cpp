#include "files/native_file.h"

// Ownership is the same on every system; only opening and closing differ.

NativeFile::~NativeFile() {
    Close();
}

NativeFile::NativeFile(NativeFile&& other) noexcept : native_(other.native_) {
    other.native_ = -1;
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        Close();
        native_ = other.native_;
        other.native_ = -1;
    }
    return *this;
}

bool NativeFile::IsOpen() const {
    return native_ != -1;
}
