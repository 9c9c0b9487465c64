/*
 * Exercises CFileHandler's reading, writing, path and folder functions, and CMyBuffer's growth,
 * against real files on disk. Each fixture test gets a fresh folder below the system temporary
 * folder. It builds backslash paths through ProgramPath for the code under test and checks the
 * results with std::filesystem through SystemPath, Put and Get. Scrambled-list tests XOR data with
 * CFileHandler::kListFileKey through Scramble and compare each byte against kKeyBytes. Tests that
 * change the working folder rely on TearDown to restore the folder captured when the fixture was
 * built, before the root is deleted.
 */
#include "util/FileHandler.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 0x7c4e2a9 in little-endian byte order, as the list files are scrambled.
constexpr unsigned char kKeyBytes[4] = {0xa9, 0xe2, 0xc4, 0x07};

// Scrambles a copy, so the caller's text stays plain; applying it twice gives the input back
// because XOR with the same key undoes itself.
std::string Scrambled(std::string bytes)
{
    CFileHandler::Scramble(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
                           CFileHandler::kListFileKey);
    return bytes;
}

// Printable text of the given length whose bytes differ from their neighbours.
std::string Letters(std::size_t uLength)
{
    std::string text;
    // The letters cycle a to z, so Letters(28) ends in "ab" again; since no two adjacent bytes
    // match, a key applied one position off would change the expected values.
    for (std::size_t i = 0; i < uLength; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// Takes GetLength bytes instead of stopping at the first zero, so an embedded zero or trailing
// byte still takes part in comparisons.
std::string Text(const CMyString& str)
{
    return std::string(str.GetText(), str.GetLength());
}

// Each test works in a folder of its own below the system's temporary folder.
class FileHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id plus a per-process counter gives every test its own folder, even when
        // several test processes run at once; remove_all first clears leftovers from an earlier
        // run with the same name.
        static std::atomic<int> s_nCount{0};
        m_root = fs::temp_directory_path() /
                 ("kestova-fh-" + std::to_string(getpid()) + "-" + std::to_string(++s_nCount));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }

    void TearDown() override
    {
        // The error_code overloads keep TearDown from throwing if a folder is already gone; the
        // working folder is restored first so the process is no longer inside the root when it is
        // deleted.
        std::error_code error;
        fs::current_path(m_previous, error);
        fs::remove_all(m_root, error);
    }

    // The path as the program writes it: the root, then "\" and the rest.
    CMyString ProgramPath(const std::string& strRest) const
    {
        return CMyString((m_root.string() + "\\" + strRest).c_str());
    }

    fs::path SystemPath(const std::string& strRest) const { return m_root / strRest; }

    void Put(const std::string& strRest, const std::string& bytes) const
    {
        fs::create_directories(SystemPath(strRest).parent_path());
        // Binary mode puts CR, LF and 0x1A bytes on disk exactly as given.
        std::ofstream(SystemPath(strRest), std::ios::binary) << bytes;
    }

    std::string Get(const std::string& strRest) const
    {
        std::ifstream in(SystemPath(strRest), std::ios::binary);
        // Reads the whole file in binary, including any zero byte WriteFile appends.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Lets tests pass paths relative to the root; TearDown switches back.
    void EnterRoot() const { fs::current_path(m_root); }

    fs::path m_root;
    // Initialised when the fixture object is built, before SetUp runs, so it holds the working
    // folder from before any EnterRoot call.
    fs::path m_previous = fs::current_path();
};

TEST_F(FileHandlerTest, ScrambleRoundTripOf1030Bytes)
{
    const std::string plain = Letters(1030);
    const std::string scrambled = Scrambled(plain);
    // Words are little-endian and aligned to each 1024-byte block, so the last
    // six bytes start a word of their own.
    for (std::size_t i : {0u, 1u, 2u, 3u, 1020u, 1023u, 1024u, 1025u, 1026u, 1027u, 1028u, 1029u})
        EXPECT_EQ(static_cast<unsigned char>(scrambled[i]),
                  static_cast<unsigned char>(plain[i]) ^ kKeyBytes[i % 4])
            << "byte " << i;
    // Scrambling the scrambled text restores the plain text, so the same XOR serves both
    // directions.
    EXPECT_EQ(Scrambled(scrambled), plain);

    // Reading the 1030-byte file back crosses one block edge; equality with plain shows the
    // six-byte tail is unscrambled with the key starting again at kKeyBytes[0].
    Put("list.txt", scrambled);
    CMyString strText;
    ASSERT_TRUE(
        CFileHandler::ReadScrambledFile(ProgramPath("list.txt"), strText, CFileHandler::kListFileKey));
    EXPECT_EQ(Text(strText), plain);
}

// The bytes that text mode used to rewrite or stop at come back as they are.
TEST_F(FileHandlerTest, ScrambledFileReadsBackEveryByte)
{
    // After Letters(1020) the CR, LF and 0x1A bytes occupy offsets 1020 to 1023 and continue past
    // 1024, straddling the first block edge; the final 0x1A is the last byte of the 3036-byte
    // file.
    std::string plain = Letters(1020) + "\r\n\x1A\n\r<L>\r\n</L>\x1A";
    plain += Letters(2000) + "\x1A";
    Put("list.txt", Scrambled(plain));
    CMyString strText;
    ASSERT_TRUE(
        CFileHandler::ReadScrambledFile(ProgramPath("list.txt"), strText, CFileHandler::kListFileKey));
    EXPECT_EQ(Text(strText), plain);
}

TEST_F(FileHandlerTest, ReadTextFileJoinsLineEndsAndAppends)
{
    struct Case
    {
        std::string content;
        std::string expected;
    };
    // Each case starts from "before:", so ReadTextFile adds to the string instead of replacing it;
    // CRLF becomes LF, a lone CR and a 0x1A byte stay, and an empty file still succeeds with
    // nothing added.
    const Case cases[] = {
        {"a\r\nb", "a\nb"}, {"\r\n\r\n", "\n\n"}, {"lone\rcr\r", "lone\rcr\r"}, {"x\x1Ay\nz", "x\x1Ay\nz"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Put("skin.xml", c.content);
        CMyString strText("before:");
        EXPECT_TRUE(CFileHandler::ReadTextFile(ProgramPath("skin.xml"), strText));
        EXPECT_EQ(Text(strText), "before:" + c.expected) << "content " << testing::PrintToString(c.content);
    }
}

TEST_F(FileHandlerTest, ZeroByteEndsTheTextOfItsBlock)
{
    struct Case
    {
        bool bScrambled;
        std::size_t uZeroAt;
        std::size_t uBlockEnd; // where the text resumes
    };
    // Text mode has its block edges at 1023 and 2046, scrambled mode at 1024, 2048 and 3000; a
    // zero drops the rest of its own block only. For {false, 1023, 2046} the zero is the first
    // byte of the second text block: bytes 0 to 1022 are kept, 1023 to 2045 are lost, and reading
    // resumes at 2046.
    const Case cases[] = {
        {false, 0, 1023},   {false, 1022, 1023}, {false, 1023, 2046},
        {true, 1023, 1024}, {true, 1024, 2048},  {true, 2999, 3000},
    };
    for (const Case& c : cases) {
        std::string plain = Letters(3000);
        plain[c.uZeroAt] = '\0';
        Put("file.txt", c.bScrambled ? Scrambled(plain) : plain);
        CMyString strText;
        const bool bRead = c.bScrambled ? CFileHandler::ReadScrambledFile(ProgramPath("file.txt"), strText,
                                                                          CFileHandler::kListFileKey)
                                        : CFileHandler::ReadTextFile(ProgramPath("file.txt"), strText);
        EXPECT_TRUE(bRead);
        EXPECT_EQ(Text(strText), plain.substr(0, c.uZeroAt) + plain.substr(c.uBlockEnd))
            << (c.bScrambled ? "scrambled" : "text") << ", zero at " << c.uZeroAt;
    }
}

TEST_F(FileHandlerTest, MissingFilesAndFoldersAreNotRead)
{
    fs::create_directories(SystemPath("folder"));
    // A missing file, a file in a missing folder and an existing folder all fail both readers, and
    // a failed read leaves strText as it was.
    for (const char* pName : {"missing.txt", "missing\\list.txt", "folder"}) {
        CMyString strText("kept");
        EXPECT_FALSE(CFileHandler::ReadTextFile(ProgramPath(pName), strText)) << pName;
        EXPECT_FALSE(CFileHandler::ReadScrambledFile(ProgramPath(pName), strText, CFileHandler::kListFileKey))
            << pName;
        EXPECT_EQ(Text(strText), "kept");
    }
}

// A playlist named by the user or another program may be a pipe or a device:
// reading one would wait for ever or never end.
TEST_F(FileHandlerTest, ReadFileTakesRegularFilesUpToTheirCapOnly)
{
    std::ofstream(SystemPath("list.m3u"), std::ios::binary) << "#EXTM3U\n";
    // The fifo has no writer, so reading it would block; the expected false shows ReadFile turns
    // it away without waiting.
    ASSERT_EQ(::mkfifo(SystemPath("pipe.m3u").c_str(), 0600), 0);
    std::string bytes;
    EXPECT_TRUE(CFileHandler::ReadFile(ProgramPath("list.m3u"), bytes, 100));
    EXPECT_EQ(bytes, "#EXTM3U\n");
    // "#EXTM3U\n" is 8 bytes, so a cap of 7 is exceeded and the whole read fails.
    EXPECT_FALSE(CFileHandler::ReadFile(ProgramPath("list.m3u"), bytes, 7)) << "one byte past the cap";
    EXPECT_FALSE(CFileHandler::ReadFile(ProgramPath("pipe.m3u"), bytes, 100));
    EXPECT_FALSE(CFileHandler::ReadFile("/dev/zero", bytes, 100));
    // An empty rest leaves the root plus a trailing backslash, which names a folder and is
    // refused.
    EXPECT_FALSE(CFileHandler::ReadFile(ProgramPath(""), bytes, 100));
}

TEST_F(FileHandlerTest, WrittenFileReadsBackAsScrambledList)
{
    const std::string plain = "<ROOT>\n<VERSION>1.2</VERSION>\r\n</ROOT>";
    const std::string scrambled = Scrambled(plain);
    CMyBuffer buffer;
    buffer.Append(scrambled.data(), static_cast<uint32_t>(scrambled.size()));

    // The file receives the buffer's bytes unchanged, CRLF included, plus one zero byte.
    ASSERT_TRUE(CFileHandler::WriteFile(ProgramPath("list.txt"), buffer));
    EXPECT_EQ(Get("list.txt"), scrambled + '\0') << "bytes as given, no line-end rewriting, one zero";
    // plain has 38 bytes, so the stored zero sits at offset 38 and unscrambles to kKeyBytes[38 %
    // 4], that is kKeyBytes[2].
    CMyString strText;
    ASSERT_TRUE(
        CFileHandler::ReadScrambledFile(ProgramPath("list.txt"), strText, CFileHandler::kListFileKey));
    // The stored zero reads back as a scrambled byte behind the document.
    EXPECT_EQ(Text(strText), plain + static_cast<char>(kKeyBytes[plain.size() % 4]));
}

TEST_F(FileHandlerTest, WriteFileFailures)
{
    Put("old.txt", "old content");
    // With an empty buffer WriteFile reports failure, yet the existing file is found truncated to
    // zero bytes afterwards.
    EXPECT_FALSE(CFileHandler::WriteFile(ProgramPath("old.txt"), CMyBuffer()));
    EXPECT_TRUE(fs::exists(SystemPath("old.txt")));
    EXPECT_EQ(Get("old.txt"), "") << "an empty buffer leaves an empty file";

    CMyBuffer buffer;
    buffer.Append("x", 1);
    // Missing folders on the way are not created, so the write fails.
    EXPECT_FALSE(CFileHandler::WriteFile(ProgramPath("no\\such\\folder\\f.txt"), buffer));
}

TEST_F(FileHandlerTest, PathsResolveWithoutRegardToCase)
{
    Put("res/skin/x.gif", "GIF");
    fs::create_directories(SystemPath("res/Other"));
    EnterRoot();
    const std::string strAbsolute = m_root.string() + "\\";
    // Runs once with a path relative to the working folder set by EnterRoot and once with the
    // absolute root, each spelt in a case that differs from the disk.
    for (const std::string& strPrefix : {std::string(), strAbsolute}) {
        const CMyString strPath((strPrefix + "res\\Skin\\X.Gif").c_str());
        EXPECT_TRUE(CFileHandler::FileExists(strPath)) << strPrefix;
        CMyString strText;
        EXPECT_TRUE(CFileHandler::ReadTextFile(strPath, strText));
        EXPECT_EQ(Text(strText), "GIF");
    }
    struct Case
    {
        const char* pProgram;
        const char* pSystem;
    };
    // Existing components map to their on-disk spelling and backslashes become slashes; a
    // component with no match keeps its case, as does everything below it, so in RES\Missing\SKIN
    // only RES is matched. "." and ".." stay as written while the names around them are still
    // matched.
    const Case cases[] = {
        {"RES\\SKIN\\", "res/skin/"},
        {"Res/other\\new\\File.txt", "res/Other/new/File.txt"},
        {"RES\\Missing\\SKIN\\x.gif", "res/Missing/SKIN/x.gif"},
        {".\\RES\\..\\res\\Skin", "./res/../res/skin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileHandler::ToSystemPath(c.pProgram), fs::path(c.pSystem)) << c.pProgram;

    CMyBuffer buffer;
    buffer.Append("new", 3);
    // The relative path resolves RES and OTHER to the existing res/Other, so New.txt lands there,
    // followed by the zero WriteFile adds.
    EXPECT_TRUE(CFileHandler::WriteFile("RES\\OTHER\\New.txt", buffer));
    EXPECT_EQ(Get("res/Other/New.txt"), std::string("new") + '\0');
}

// Lookups without regard to case may reuse what they learnt of a folder; a file
// added since must still be found.
TEST_F(FileHandlerTest, CaseInsensitiveLookupSeesFilesAddedLater)
{
    fs::create_directories(SystemPath("cache"));
    // Moving the folder's time an hour back makes the file added below change it by a clear
    // margin, even where times are stored coarsely.
    fs::last_write_time(SystemPath("cache"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    // This failed lookup runs while the file is absent, so anything learnt about the folder
    // predates the file.
    EXPECT_FALSE(CFileHandler::FileExists(ProgramPath("Cache\\ICON.GIF")));
    Put("cache/icon.gif", "GIF");
    EXPECT_TRUE(CFileHandler::FileExists(ProgramPath("Cache\\ICON.GIF")));
}

TEST_F(FileHandlerTest, CreateDirectoriesMakesEachMissingFolder)
{
    struct Case
    {
        const char* pPath;
        const char* pCreated;
    };
    // Each case starts from a fresh x; in the third, X resolves to the existing x while Y is
    // created as written, and a trailing separator adds no empty name.
    const Case cases[] = {
        {"x\\y\\z\\", "x/y/z"},
        {"x/a\\b/c", "x/a/b/c"},
        {"X\\Y\\", "x/Y"},
    };
    for (const Case& c : cases) {
        fs::remove_all(SystemPath("x"));
        fs::create_directories(SystemPath("x"));
        EXPECT_TRUE(CFileHandler::CreateDirectories(ProgramPath(c.pPath))) << c.pPath;
        EXPECT_TRUE(fs::is_directory(SystemPath(c.pCreated))) << c.pPath;
    }
    // A folder that already exists counts as success.
    EXPECT_TRUE(CFileHandler::CreateDirectories(ProgramPath("x\\")));

    Put("file", "");
    // A path through a regular file fails, as does the empty path.
    EXPECT_FALSE(CFileHandler::CreateDirectories(ProgramPath("file\\sub\\")));
    EXPECT_FALSE(CFileHandler::CreateDirectories(""));
}

TEST_F(FileHandlerTest, CreateDirectoriesAsWrittenKeepsTheCaseOfEachName)
{
    fs::create_directories(SystemPath("x/kestova"));
    // Here an existing name is not matched without regard to case: a folder differing only in case
    // is created beside the existing one, and res goes inside the new one.
    EXPECT_TRUE(CFileHandler::CreateDirectoriesAsWritten(ProgramPath("x\\Kestova\\res\\")));
    EXPECT_TRUE(fs::is_directory(SystemPath("x/Kestova/res")));
    EXPECT_FALSE(fs::exists(SystemPath("x/kestova/res")));

    Put("file", "");
    EXPECT_FALSE(CFileHandler::CreateDirectoriesAsWritten(ProgramPath("file\\sub\\")));
    EXPECT_FALSE(CFileHandler::CreateDirectoriesAsWritten(""));
}

TEST_F(FileHandlerTest, CopyFolderKeepsExistingFilesAndRecurses)
{
    Put("src/a.txt", "new a");
    Put("src/sub/b.txt", "b");
    Put("src/sub/deeper/c.txt", "c");
    Put("dst/A.TXT", "kept a");

    // DST resolves to dst, where A.TXT already matches a.txt without regard to case, so it is kept
    // and no second a.txt appears; sub and deeper are copied in full.
    EXPECT_TRUE(CFileHandler::CopyFolder(ProgramPath("src"), ProgramPath("DST\\")));
    EXPECT_EQ(Get("dst/A.TXT"), "kept a");
    EXPECT_FALSE(fs::exists(SystemPath("dst/a.txt")));
    EXPECT_EQ(Get("dst/sub/b.txt"), "b");
    EXPECT_EQ(Get("dst/sub/deeper/c.txt"), "c");

    // A missing source still succeeds, leaving just the destination folder, created and empty.
    EXPECT_TRUE(CFileHandler::CopyFolder(ProgramPath("missing"), ProgramPath("made\\here\\")));
    EXPECT_TRUE(fs::is_directory(SystemPath("made/here")));
    EXPECT_TRUE(fs::is_empty(SystemPath("made/here")));
}

// Without care, each of these copies would run until the stack or the disk is full.
TEST_F(FileHandlerTest, CopyFolderEndsOnLoops)
{
    Put("src/a.txt", "a");
    // loop points back at src, so following it would copy src into itself again and again.
    fs::create_directory_symlink(SystemPath("src"), SystemPath("src/loop"));

    EXPECT_TRUE(CFileHandler::CopyFolder(ProgramPath("src"), ProgramPath("dst")));
    EXPECT_EQ(Get("dst/a.txt"), "a");
    // The link is skipped, not copied as a folder.
    EXPECT_FALSE(fs::exists(SystemPath("dst/loop")));

    // The destination lies inside the source; it receives a.txt but not a copy of itself, so the
    // new folder is not walked as part of the source.
    EXPECT_TRUE(CFileHandler::CopyFolder(ProgramPath("src"), ProgramPath("src\\backup")));
    EXPECT_EQ(Get("src/backup/a.txt"), "a");
    EXPECT_FALSE(fs::exists(SystemPath("src/backup/backup")));
}

TEST_F(FileHandlerTest, CopyFileOverwritesOnlyWhenAsked)
{
    struct Case
    {
        bool bDestinationExists;
        bool bOverwrite;
        bool bResult;
        const char* pContent;
    };
    // Rows: with no destination the copy succeeds; an existing one without bOverwrite fails and
    // keeps "old"; with bOverwrite it is replaced. The source is spelt Source.TXT, so it is found
    // without regard to case.
    const Case cases[] = {
        {false, false, true, "source"},
        {true, false, false, "old"},
        {true, true, true, "source"},
    };
    Put("source.txt", "source");
    for (const Case& c : cases) {
        fs::remove(SystemPath("dest.txt"));
        if (c.bDestinationExists)
            Put("dest.txt", "old");
        EXPECT_EQ(CFileHandler::CopyFile(ProgramPath("Source.TXT"), ProgramPath("dest.txt"), c.bOverwrite),
                  c.bResult);
        EXPECT_EQ(Get("dest.txt"), c.pContent);
    }
    // A missing source fails even with bOverwrite and creates nothing.
    EXPECT_FALSE(CFileHandler::CopyFile(ProgramPath("missing.txt"), ProgramPath("other.txt"), true));
    EXPECT_FALSE(fs::exists(SystemPath("other.txt")));
}

TEST_F(FileHandlerTest, FileExistsForFilesAndFolders)
{
    Put("folder/file.txt", "x");
    EXPECT_TRUE(CFileHandler::FileExists(ProgramPath("folder\\file.txt")));
    EXPECT_TRUE(CFileHandler::FileExists(ProgramPath("folder")));
    // Folders count as existing, also with a trailing backslash and a different case.
    EXPECT_TRUE(CFileHandler::FileExists(ProgramPath("Folder\\")));
    EXPECT_FALSE(CFileHandler::FileExists(ProgramPath("folder\\other.txt")));
    EXPECT_FALSE(CFileHandler::FileExists(""));
}

TEST(MyBufferTest, DoublesItsCapacityAndKeepsAZeroBehindTheData)
{
    constexpr uint32_t kStep = 1048576;
    struct Case
    {
        std::vector<uint32_t> appends;
        uint32_t uCapacity;
    };
    // Capacity starts at kStep and doubles until it holds the data plus one byte for the trailing
    // zero. So kStep - 1 bytes fit in kStep; kStep - 10 then 10 need kStep + 1, giving 2 * kStep;
    // two appends of 2 * kStep need 4 * kStep + 1, giving 8 * kStep; three of kStep grow to 2 and
    // then 4 times kStep. Appending nothing still allocates kStep.
    const Case cases[] = {
        {{0}, kStep},
        {{kStep - 1}, kStep},
        {{kStep - 11, 10}, kStep},
        {{kStep - 10, 10}, 2 * kStep},
        {{10239, kStep}, 2 * kStep},
        {{3 * kStep}, 4 * kStep},
        {{5 * kStep}, 8 * kStep},
        {{2 * kStep, 2 * kStep}, 8 * kStep},
        {{kStep, kStep, kStep}, 4 * kStep},
    };
    for (const Case& c : cases) {
        CMyBuffer buffer;
        std::string expected;
        for (uint32_t uBytes : c.appends) {
            const std::string bytes = Letters(uBytes);
            buffer.Append(bytes.data(), uBytes);
            expected += bytes;
        }
        EXPECT_EQ(buffer.GetCapacity(), c.uCapacity) << "after " << testing::PrintToString(c.appends);
        ASSERT_EQ(buffer.GetSize(), expected.size());
        EXPECT_EQ(std::string(buffer.GetData(), buffer.GetSize()), expected);
        // The byte after the data is zero, so GetData can be read as a C string.
        EXPECT_EQ(buffer.GetData()[buffer.GetSize()], '\0');
    }

    CMyBuffer fresh;
    // EnsureRoom reserves room without changing the size.
    fresh.EnsureRoom(10);
    EXPECT_EQ(fresh.GetCapacity(), kStep);
    EXPECT_EQ(fresh.GetSize(), 0u);
}

// A download appends its body in small pieces: the data is copied a bounded
// number of times over whatever its size (a fixed growth step copied a 64 MiB
// body 64 times, 2 GiB in all), and each new block is twice the one before.
TEST(MyBufferTest, AppendingManySmallPiecesCopiesLinearly)
{
    constexpr uint32_t kTotal = 16 * 1024 * 1024;
    const std::string strPiece = Letters(1024);
    CMyBuffer buffer;
    std::vector<uint32_t> capacities;
    uint64_t uCopied = 0; // the bytes each new block took over from the old one
    for (uint32_t uSize = 0; uSize < kTotal; uSize += 1024) {
        const uint32_t uBefore = buffer.GetCapacity();
        buffer.Append(strPiece.data(), 1024);
        if (buffer.GetCapacity() != uBefore) {
            capacities.push_back(buffer.GetCapacity());
            // uSize is the data held before this append, which the grown block had to take over.
            uCopied += uSize;
        }
    }
    // Growth happens with about 1, 2, 4, 8 and 16 MiB held, copying roughly 31 MiB, under the 32
    // MiB of 2 * kTotal. The capacities run 1, 2, 4, 8, 16 and 32 MiB, six in all, because 16 MiB
    // plus the zero no longer fits in 16.
    EXPECT_LT(uCopied, 2 * uint64_t{kTotal});
    EXPECT_LE(capacities.size(), 6u) << testing::PrintToString(capacities);
    bool bDoubles = true;
    for (size_t i = 1; i < capacities.size(); ++i)
        bDoubles = bDoubles && capacities[i] >= 2 * capacities[i - 1];
    EXPECT_TRUE(bDoubles) << testing::PrintToString(capacities);
    ASSERT_EQ(buffer.GetSize(), kTotal);
    EXPECT_EQ(buffer.GetData()[kTotal], '\0');
    EXPECT_EQ(std::string(buffer.GetData() + kTotal - 1024, 1024), strPiece);
}

TEST(MyBufferTest, CopiesAreDeepAndEmptyStaysEmpty)
{
    CMyBuffer empty;
    empty.EnsureRoom(1);
    // A buffer with room but no data copies as nothing: no block and capacity 0.
    const CMyBuffer emptyCopy(empty);
    EXPECT_EQ(emptyCopy.GetData(), nullptr);
    EXPECT_EQ(emptyCopy.GetCapacity(), 0u);

    CMyBuffer source;
    source.Append("abc", 3);
    CMyBuffer copy(source);
    CMyBuffer assigned;
    assigned.Append("old", 3);
    // Assignment drops "old" and takes the source's bytes.
    assigned = source;
    // Growing the source after copying shows that both copies own separate blocks; they also take
    // the source's capacity, not just its size.
    source.Append("d", 1);
    for (const CMyBuffer* pBuffer : {&copy, &assigned}) {
        EXPECT_NE(pBuffer->GetData(), source.GetData());
        EXPECT_STREQ(pBuffer->GetData(), "abc");
        EXPECT_EQ(pBuffer->GetSize(), 3u);
        EXPECT_EQ(pBuffer->GetCapacity(), source.GetCapacity());
    }
}

TEST(MyBufferDeathTest, SizeBeyond32BitsFailsTheAssertion)
{
    // The size plus the byte for the zero cannot fit in 32 bits, so the request stops at the
    // assertion.
    EXPECT_DEATH(CMyBuffer().EnsureRoom(UINT32_MAX), "Assertion failed");
    CMyBuffer buffer;
    buffer.Append("x", 1);
    // 1 + 0xffffffff wraps to 0: a wrong check would see room and overrun the block.
    EXPECT_DEATH(buffer.Append("y", UINT32_MAX), "Assertion failed");
}

} // namespace
