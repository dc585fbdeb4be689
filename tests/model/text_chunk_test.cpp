#include "model/text_chunk.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>

#include "input/genotype_token.h"

namespace kivra {
namespace {

std::string printfD(int value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    return std::string(buffer, static_cast<std::size_t>(n));
}

// Integers are written as printf's "%d" writes them, at the ends of the range too.
TEST(TextChunk, IntegersAsPrintfWritesThem) {
    for (const int value : {0, 1, -1, 9, 10, -10, 99, 100, 12345, -12345, 999999999, 1000000000, INT_MAX,
                            INT_MIN, INT_MIN + 1}) {
        std::string text;
        {
            TextWriter out(text);
            TextChunk(out).num(value);
        }
        EXPECT_EQ(text, printfD(value)) << value;
    }
}

// Zero-padded alleles are what padAllele makes of them: padding below the width, none at or above it,
// zeros before a minus sign, widths wider than any number.
TEST(TextChunk, PaddedAllelesAsPadAllele) {
    const struct {
        int value, digits;
    } cases[] = {{0, 3},  {5, 3},       {160, 3},     {1234, 3}, {7, 0},   {7, 1},
                 {-5, 4}, {INT_MAX, 3}, {INT_MIN, 3}, {42, 40},  {3, 2000}};
    for (const auto& c : cases) {
        std::string text;
        {
            TextWriter out(text);
            TextChunk(out).padded(c.value, c.digits);
        }
        EXPECT_EQ(text, padAllele(c.value, c.digits)) << c.value << " in " << c.digits;
    }
}

// Pieces of every kind, many times over the buffer's size, come out whole and in order, both into a
// string and into a stream.
TEST(TextChunk, LongTextsKeepEveryPieceInOrder) {
    std::string expected;
    std::string text;
    std::ostringstream stream;
    {
        TextWriter toString(text);
        TextWriter toStream(stream);
        TextChunk a(toString);
        TextChunk b(toStream);
        const std::string longPiece(3000, 'x');
        for (int k = 0; k < 500; ++k) {
            a.text("cell").tab(2).num(k).endl().repeat(' ', k % 7).padded(k, 4);
            b.text("cell").tab(2).num(k).endl().repeat(' ', k % 7).padded(k, 4);
            expected += "cell\t\t" + std::to_string(k) + "\r\n" + std::string(k % 7, ' ') + padAllele(k, 4);
            if (k % 100 == 50) {
                a.text(longPiece).repeat('-', 2500);
                b.text(longPiece).repeat('-', 2500);
                expected += longPiece + std::string(2500, '-');
            }
        }
    }
    EXPECT_EQ(text, expected);
    EXPECT_EQ(stream.str(), expected);
}

// A chunk flushed midway writes what it holds then, and nothing twice.
TEST(TextChunk, FlushHandsOverWhatIsHeld) {
    std::string text;
    TextWriter out(text);
    TextChunk chunk(out);
    chunk.text("ab").num(-7);
    EXPECT_EQ(text, "");
    chunk.flush();
    EXPECT_EQ(text, "ab-7");
    chunk.flush();
    chunk.tab().text("c");
    chunk.flush();
    EXPECT_EQ(text, "ab-7\tc");
}

}  // namespace
}  // namespace kivra
