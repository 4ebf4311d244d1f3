// Bytes in and out of the command line tool: standard input and output (or a
// stream, for the tests), with every failure kept and said with the system's
// reason.
#ifndef QUORVANE_BYTE_STREAM_H
#define QUORVANE_BYTE_STREAM_H

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

class ByteInput {
  public:
    virtual ~ByteInput() = default;
    // Reads what is ready, waiting for at least one byte: the count, 0 at the
    // end, or -1 when reading failed, with `reason` saying why.
    virtual long Read(char* buffer, std::size_t size, std::string& reason) = 0;
};

class ByteOutput {
  public:
    virtual ~ByteOutput() = default;
    // Writes every byte, or returns false with `reason` saying why not.
    virtual bool Write(std::string_view bytes, std::string& reason) = 0;
};

// Standard input as bytes, unchanged on every system, and standard output,
// whose line ends are the system's own (CR LF on Windows).
std::unique_ptr<ByteInput> StandardInput();
std::unique_ptr<ByteOutput> StandardOutput();
std::unique_ptr<ByteInput> StreamInput(std::istream& in);
std::unique_ptr<ByteOutput> StreamOutput(std::ostream& out);

// Why standard output cannot be written at all (it is closed), or "".
std::string StandardOutputFault();

// Output gathered and written in large writes. Once a write has failed,
// nothing more is written, and Failure() says what failed and why.
class OutputBuffer {
  public:
    OutputBuffer(std::unique_ptr<ByteOutput> output, std::string name);

    void Write(std::string_view bytes);
    // Writes what is gathered; false once anything failed.
    bool Flush();
    bool Failed() const { return !failure_.empty(); }
    // "cannot write NAME: REASON", or "".
    const std::string& Failure() const { return failure_; }

  private:
    std::unique_ptr<ByteOutput> output_;
    std::string name_;
    std::string pending_;
    std::string failure_;
};

// An ostream's buffer that writes into an OutputBuffer.
class OutputStreamBuf : public std::streambuf {
  public:
    explicit OutputStreamBuf(OutputBuffer& out) : out_(out) {}

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    OutputBuffer& out_;
};

#endif
