/*
 * Carries bytes between the tool and a descriptor or a C++ stream, behind one interface for
 * reading and one for writing. The adapters retry or loop until a call has a definite outcome and
 * turn a failure into a reason in words. OutputBuffer sits on top of a ByteOutput: it gathers
 * small writes, passes large ones through in order, and keeps the first failure for good.
 * OutputStreamBuf lets code that prints to an ostream use the same buffer, so both kinds of output
 * keep their order. Gathered bytes go out only on a large write or a Flush, so the last user must
 * flush.
 */
#include "byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <istream>
#include <ostream>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
// Gathered output is written once it reaches this many bytes.
constexpr std::size_t kOutputChunk = 1 << 16;

std::string SystemReason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

#ifdef _WIN32
long ReadDescriptor(int fd, char* buffer, std::size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(size));
}
long WriteDescriptor(int fd, const char* bytes, std::size_t size) {
    return _write(fd, bytes, static_cast<unsigned>(size));
}
#else
long ReadDescriptor(int fd, char* buffer, std::size_t size) {
    return static_cast<long>(read(fd, buffer, size));
}
long WriteDescriptor(int fd, const char* bytes, std::size_t size) {
    return static_cast<long>(write(fd, bytes, size));
}
#endif

// Reads at most this much at a time, so a count fits every system's type.
constexpr std::size_t kLargestTransfer = 1 << 30;

// Uses the descriptor without owning it: nothing here closes it.
class DescriptorInput : public ByteInput {
  public:
    explicit DescriptorInput(int fd) : fd_(fd) {
#ifdef _WIN32
        // The bytes as they are: no CR LF folding, no end at Ctrl-Z.
        _setmode(fd, _O_BINARY);
#endif
    }

    // May give fewer bytes than asked for, which is no sign of the end; only 0 is. So `size` must
    // not be 0. A call broken off by a signal (EINTR) has read nothing and is made again.
    long Read(char* buffer, std::size_t size, std::string& reason) override {
        for (;;) {
            const long n = ReadDescriptor(fd_, buffer, std::min(size, kLargestTransfer));
            if (n >= 0) {
                return n;
            }
            if (errno != EINTR) {
                reason = SystemReason(errno);
                return -1;
            }
        }
    }

  private:
    int fd_;
};

class DescriptorOutput : public ByteOutput {
  public:
    explicit DescriptorOutput(int fd) : fd_(fd) {}

    // A system write may take only part of the bytes, so the rest is offered again: if 65536 of
    // 100000 go out, 34464 remain. After a failure, the part already taken stays written.
    bool Write(std::string_view bytes, std::string& reason) override {
        while (!bytes.empty()) {
            const long n =
                WriteDescriptor(fd_, bytes.data(), std::min(bytes.size(), kLargestTransfer));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A count of 0 ends the loop as a failure, since trying again might never get further;
            // errno is meaningful only when the count is negative.
            if (n <= 0) {
                reason = n < 0 ? SystemReason(errno) : "nothing was written";
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

  private:
    int fd_;
};

class IstreamInput : public ByteInput {
  public:
    explicit IstreamInput(std::istream& in) : in_(in) {}

    // Reaching the end sets the stream's fail bit as well, so only bad() counts as a failure. The
    // last short read still returns its gcount(), and the read after it returns 0.
    long Read(char* buffer, std::size_t size, std::string& reason) override {
        in_.read(buffer, static_cast<std::streamsize>(std::min(size, kLargestTransfer)));
        if (in_.bad()) {
            reason = "the stream failed";
            return -1;
        }
        return static_cast<long>(in_.gcount());
    }

  private:
    std::istream& in_;
};

class OstreamOutput : public ByteOutput {
  public:
    explicit OstreamOutput(std::ostream& out) : out_(out) {}

    bool Write(std::string_view bytes, std::string& reason) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Stream state carries no system error, so the reason is a fixed text.
        if (!out_) {
            reason = "the stream failed";
            return false;
        }
        return true;
    }

  private:
    std::ostream& out_;
};

} // namespace

std::unique_ptr<ByteInput> StandardInput() {
    return std::make_unique<DescriptorInput>(kStandardInput);
}

std::unique_ptr<ByteOutput> StandardOutput() {
    return std::make_unique<DescriptorOutput>(kStandardOutput);
}

// Keeps a reference to the stream, which must outlive the returned object; StreamOutput does the
// same.
std::unique_ptr<ByteInput> StreamInput(std::istream& in) {
    return std::make_unique<IstreamInput>(in);
}

std::unique_ptr<ByteOutput> StreamOutput(std::ostream& out) {
    return std::make_unique<OstreamOutput>(out);
}

// A closed descriptor 1 would go to the first file the tool opens (the
// --plot picture) and take its output; it is caught before anything is opened.
// Under WebAssembly there is no such reuse, and fstat knows no standard
// streams: a failed write says it all there.
std::string StandardOutputFault() {
#if defined(_WIN32)
    if (_get_osfhandle(kStandardOutput) == -1) {
        return SystemReason(EBADF);
    }
#elif !defined(__EMSCRIPTEN__)
    struct stat status;
    // Asks about the descriptor without writing to it, so the check leaves no trace in the output.
    if (fstat(kStandardOutput, &status) != 0) {
        return SystemReason(errno);
    }
#endif
    return "";
}

OutputBuffer::OutputBuffer(std::unique_ptr<ByteOutput> output, std::string name)
    : output_(std::move(output)), name_(std::move(name)) {}

void OutputBuffer::Write(std::string_view bytes) {
    if (Failed()) {
        return;
    }
    // Keeps `pending_` below kOutputChunk. With 60000 bytes gathered, 5000 more are appended
    // (65000 < 65536), but 6000 more send out the 60000 and then the 6000 directly.
    if (pending_.size() + bytes.size() < kOutputChunk) {
        pending_.append(bytes);
        return;
    }
    // A large write goes out as it is, after what was gathered before it.
    if (Flush()) {
        std::string reason;
        if (!output_->Write(bytes, reason)) {
            failure_ = "cannot write " + name_ + ": " + reason;
        }
    }
}

bool OutputBuffer::Flush() {
    if (!Failed() && !pending_.empty()) {
        std::string reason;
        if (!output_->Write(pending_, reason)) {
            // The fixed opening words keep this from being empty whatever the reason is, and
            // Failed() tests just that.
            failure_ = "cannot write " + name_ + ": " + reason;
        }
        // Cleared after a failure too, as no later call would write these bytes.
        pending_.clear();
    }
    return !Failed();
}

// This buffer sets up no put area, so each single character arrives here. An eof argument means
// there is nothing to write, and not_eof reports that as success.
OutputStreamBuf::int_type OutputStreamBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    out_.Write(std::string_view(&byte, 1));
    return out_.Failed() ? traits_type::eof() : c;
}

// Any count short of `n` makes the ostream set its bad bit. Success may mean only that the bytes
// were gathered; a failed write then shows at a later call or flush.
std::streamsize OutputStreamBuf::xsputn(const char* s, std::streamsize n) {
    out_.Write(std::string_view(s, static_cast<std::size_t>(n)));
    return out_.Failed() ? 0 : n;
}

int OutputStreamBuf::sync() {
    return out_.Flush() ? 0 : -1;
}
