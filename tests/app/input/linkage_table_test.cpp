// Whether a library's calls of its own functions reach the program's definitions, read from
// the libraries as this test program has loaded them: one linked as Debian links libfinal,
// one bound lazily, and one linked with -Bsymbolic-functions.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/input/linkage_table.h"

// The program's own definition, which replaces the libraries' where they let it; the other
// function the libraries define is left to them.
extern "C" int fixtureClock() { return 2; }

extern "C" int throughTableCalls();
extern "C" int lazyCalls();
extern "C" int boundInsideCalls();

namespace {

struct LinkedAs {
    const char* name;
    const char* library;
    int (*call)();
    Linkage clock;
    int clockAnswers;  // what the library's own call of fixtureClock gave
};

void PrintTo(const LinkedAs& c, std::ostream* out) { *out << c.name; }

class LibraryLinkedAs : public testing::TestWithParam<LinkedAs> {};

TEST_P(LibraryLinkedAs, IsToldFromItsTableAsItsCallsGo) {
    const LinkedAs& c = GetParam();
    // Read before the first call, which binds a lazy slot.
    EXPECT_EQ(linkageOf(c.library, "fixtureClock"), c.clock);
    EXPECT_EQ(linkageOf(c.library, "fixtureOwnClock"),
              c.clock == Linkage::BoundInside ? Linkage::BoundInside : Linkage::WithinLibraries);
    EXPECT_EQ(c.call() % 10, c.clockAnswers) << "the library's calls went elsewhere";
}

INSTANTIATE_TEST_SUITE_P(
    Linkage, LibraryLinkedAs,
    testing::Values(LinkedAs{"ThroughItsTable", "liblinkage_through_table.so", throughTableCalls,
                             Linkage::IntoProgram, 2},
                    LinkedAs{"ThroughItsTableLazily", "liblinkage_lazy.so", lazyCalls,
                             Linkage::IntoProgram, 2},
                    LinkedAs{"WithSymbolicFunctions", "liblinkage_bound_inside.so",
                             boundInsideCalls, Linkage::BoundInside, 1}),
    [](const testing::TestParamInfo<LinkedAs>& test) { return test.param.name; });

TEST(Linkage, OfALibraryNotLoadedIsSaidSo) {
    EXPECT_EQ(linkageOf("libfinal.so", "_ZN8finalcut7FObject14getCurrentTimeEv"),
              Linkage::LibraryNotLoaded);
}

}  // namespace
