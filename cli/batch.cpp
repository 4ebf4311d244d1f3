#include "batch.h"

#include "batch_line.h"
#include "exit_status.h"
#include "line_reader.h"
#include "ordered_work.h"

#include <vector>

namespace {

// A piece of the input: at most this many lines, or bytes (besides its last
// line), answered at a time. Each handing over of a piece between threads
// costs the filling thread a few microseconds, so pieces are large enough
// that one thread fills them faster than every core answers them.
constexpr std::size_t kPieceLines = 2048;
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// A loop of its own: a line's first byte nearly always answers it.
bool IsBlank(std::string_view line) {
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

struct BatchPiece {
    struct Line {
        std::size_t offset; // in `bytes`
        std::size_t size;
        long number;
        bool tooLong;
    };
    std::string bytes; // the lines, one after another, each with its padding
    std::vector<Line> lines;
    std::string answers;
    bool anyError = false;
    std::string readFailure; // on the last piece, when reading failed
};

// The input cut into pieces; each piece ends where no more input is ready,
// so no line waits for input that has not come.
class BatchSource {
  public:
    explicit BatchSource(std::unique_ptr<ByteInput> input)
        : input_(std::move(input)), reader_(*input_) {}

    bool Fill(BatchPiece& piece) {
        piece.bytes.clear();
        piece.lines.clear();
        piece.readFailure.clear();
        while (!ended_) {
            InputLine line;
            switch (reader_.NextLine(line)) {
            case LineReader::Next::Line:
                piece.lines.push_back(
                    {piece.bytes.size(), line.text.size(), line.number, line.tooLong});
                piece.bytes.append(line.text);
                piece.bytes.append(kJsonLinePadding, '\0');
                if (piece.lines.size() >= kPieceLines || piece.bytes.size() >= kPieceBytes) {
                    return true;
                }
                break;
            case LineReader::Next::NeedsRead:
                if (!piece.lines.empty()) {
                    return true;
                }
                reader_.ReadMore();
                break;
            case LineReader::Next::End:
                ended_ = true;
                break;
            case LineReader::Next::Failed:
                ended_ = true;
                piece.readFailure = "cannot read standard input: " + reader_.Failure();
                return true;
            }
        }
        return !piece.lines.empty();
    }

  private:
    std::unique_ptr<ByteInput> input_;
    LineReader reader_;
    bool ended_ = false;
};

void AnswerPiece(BatchPiece& piece, const std::atomic<bool>& stop) {
    thread_local BatchLineAnswerer answerer;
    piece.answers.clear();
    piece.anyError = false;
    for (const BatchPiece::Line& line : piece.lines) {
        if (stop) {
            return;
        }
        if (line.tooLong) {
            AppendTooLongLineAnswer(line.number, piece.answers);
            piece.anyError = true;
            continue;
        }
        const std::string_view text = std::string_view(piece.bytes).substr(line.offset, line.size);
        if (!IsBlank(text)) {
            piece.anyError = answerer.Answer(text, line.number, piece.answers) || piece.anyError;
        }
    }
}

} // namespace

BatchAnswer AnswerBatchLine(std::string_view line, long lineNumber) {
    thread_local BatchLineAnswerer answerer;
    std::string padded(line);
    padded.append(kJsonLinePadding, '\0');
    std::string out;
    const bool error =
        answerer.Answer(std::string_view(padded).substr(0, line.size()), lineNumber, out);
    out.pop_back();
    return {out, error};
}

RunOutcome RunBatch(std::unique_ptr<ByteInput> in, OutputBuffer& out, unsigned jobs) {
    auto source = std::make_shared<BatchSource>(std::move(in));
    bool anyError = false;
    std::string readFailure;
    OrderedWork<BatchPiece> work;
    work.fill = [source](BatchPiece& piece) { return source->Fill(piece); };
    work.answer = AnswerPiece;
    work.use = [&](BatchPiece& piece) {
        out.Write(piece.answers);
        anyError = anyError || piece.anyError;
        readFailure = piece.readFailure;
        return readFailure.empty() && !out.Failed();
    };
    work.idle = [&] { out.Flush(); };
    const bool threadsAsAsked = RunOrderedWork(std::move(work), jobs);
    out.Flush();
    if (out.Failed() || !readFailure.empty()) {
        return {kInputOutputErrorStatus, out.Failed() ? out.Failure() : readFailure,
                !threadsAsAsked};
    }
    return {anyError ? kNotAllAnsweredStatus : 0, "", !threadsAsAsked};
}

int RunBatch(std::istream& in, std::ostream& out) {
    OutputBuffer buffer(StreamOutput(out), "the output");
    return RunBatch(StreamInput(in), buffer, 1).status;
}
