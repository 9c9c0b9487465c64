/*
 * Runs the kestova-lists command. scramble and unscramble both pass one file through the same
 * CFileHandler::Scramble call with the list key, and manifest writes the text MakeManifest builds
 * from the given list files. Both write OUT plus ".kestova-lists-part" first and rename it over
 * OUT only after every write and the close have succeeded; on failure they remove the part file.
 * Each error is reported on err with the path and the strerror text, and RunListsTool maps the
 * outcome to a kListsTool code.
 */
#include "tools/lists/ListsTool.h"

#include "tools/lists/Manifest.h"
#include "util/FileHandler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kestova {
namespace {

constexpr char kUsage[] = "usage: kestova-lists scramble|unscramble IN OUT\n"
                          "       kestova-lists manifest OUT SOURCE...";
// A whole number of scramble blocks, so that every piece starts on a word.
constexpr std::size_t kPieceSize = 1024 * CFileHandler::kScrambleBlock;

struct FileCloser
{
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// errno is saved before anything is written to err, since the stream output may change it. Fail
// always returns false, so callers can return it or assign it.
bool Fail(std::ostream& err, const char* pAction, const std::string& strPath)
{
    const int nError = errno;
    err << "kestova-lists: cannot " << pAction << " " << strPath << ": " << std::strerror(nError) << '\n';
    return false;
}

// Streams the bytes of pIn through the scramble into pOut.
bool ScrambleStream(std::FILE* pIn, const std::string& strIn, std::FILE* pOut, const std::string& strOut,
                    std::ostream& err)
{
    // The loop ends at the first short read. An input of exactly kPieceSize bytes takes a full
    // read, then a read of 0 bytes whose scramble and write do nothing, and then returns true.
    std::vector<unsigned char> piece(kPieceSize);
    while (true) {
        const std::size_t uRead = std::fread(piece.data(), 1, piece.size(), pIn);
        if (std::ferror(pIn))
            return Fail(err, "read", strIn);
        CFileHandler::Scramble(piece.data(), uRead, CFileHandler::kListFileKey);
        if (std::fwrite(piece.data(), 1, uRead, pOut) != uRead)
            return Fail(err, "write", strOut);
        if (uRead < piece.size())
            return true;
    }
}

// Writes beside the destination and renames over it, so that the input may be
// the output and a failure leaves the destination as it was.
bool ScrambleFile(const std::string& strIn, const std::string& strOut, std::ostream& err)
{
    FilePtr in(std::fopen(strIn.c_str(), "rb"));
    if (!in)
        return Fail(err, "read", strIn);
    // A failed open of the part file is reported under OUT's name, the path the user gave.
    const std::string strTemporary = strOut + ".kestova-lists-part";
    FilePtr out(std::fopen(strTemporary.c_str(), "wb"));
    if (!out)
        return Fail(err, "write", strOut);
    bool bDone = ScrambleStream(in.get(), strIn, out.get(), strOut, err);
    // release() hands the FILE to fclose, so the deleter does not close it a second time; a failed
    // close still counts as a failed write.
    if (bDone && std::fclose(out.release()) != 0)
        bDone = Fail(err, "write", strOut);
    if (bDone && std::rename(strTemporary.c_str(), strOut.c_str()) != 0)
        bDone = Fail(err, "write", strOut);
    if (!bDone) {
        // If the part file is still open it is closed before remove, and remove also runs when the
        // rename failed.
        out.reset();
        std::remove(strTemporary.c_str());
    }
    return bDone;
}

// Writes the manifest beside OUT and renames it over OUT when complete.
int WriteManifest(const std::vector<std::string>& arguments, std::ostream& err)
{
    // RunListsTool has checked that there are at least two arguments. The sources may be empty,
    // and then the manifest holds only the UPDATE element.
    const std::string& strOut = arguments[1];
    std::string strManifest;
    if (!MakeManifest({arguments.begin() + 2, arguments.end()}, strManifest, err))
        return kListsToolFileError;
    const std::string strTemporary = strOut + ".kestova-lists-part";
    FilePtr out(std::fopen(strTemporary.c_str(), "wb"));
    bool bWritten =
        out && std::fwrite(strManifest.data(), 1, strManifest.size(), out.get()) == strManifest.size();
    // Closes whenever the open succeeded, even after a failed write, and a close failure also
    // fails the whole write.
    bWritten = out && std::fclose(out.release()) == 0 && bWritten;
    if (bWritten && std::rename(strTemporary.c_str(), strOut.c_str()) == 0)
        return kListsToolOk;
    // Reports errno from whichever call failed last. If MakeManifest refused, that function has
    // already written its own message and no part file was made.
    Fail(err, "write", strOut);
    std::remove(strTemporary.c_str());
    return kListsToolFileError;
}

} // namespace

// manifest needs OUT and may have no sources at all; scramble and unscramble need exactly IN and
// OUT; anything else prints the usage text.
int RunListsTool(const std::vector<std::string>& arguments, std::ostream& err)
{
    if (arguments.size() >= 2 && arguments[0] == "manifest")
        return WriteManifest(arguments, err);
    if (arguments.size() != 3 || (arguments[0] != "scramble" && arguments[0] != "unscramble")) {
        err << kUsage << '\n';
        return kListsToolUsage;
    }
    return ScrambleFile(arguments[1], arguments[2], err) ? kListsToolOk : kListsToolFileError;
}

} // namespace kestova
