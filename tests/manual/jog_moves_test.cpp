/*
 * Tests what a stop does to moves that are waiting and to a stick that is held over. Queue cases
 * run requests, stops and sends against a scripted peer and compare the bytes it received with the
 * expected frames joined together. Stick cases feed one poll after another to a filter and compare
 * what it lets through. In both, the stop is given to JogMoves alone; the queue and the filter are
 * built from that same object and have to learn of the stop through it.
 */
#include "manual/jog_moves.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "os/wire.h"
#include "tests/serial/driver_fixture.h"
#include "tests/serial/scripted_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes X_PLUS_10{0x41, 0, 10, 0, 0};
const Bytes Y_PLUS_10{0x42, 0, 0, 0, 10};
const Bytes STOP{DEV_STOP};

// What the operator does to the queue, and what the line must carry, frame by frame.
struct QueueCase {
    const char* name;
    std::function<void(JogQueue&, JogMoves&)> steps;
    // In sending order. The list also sets the peer's script, so a frame missing here has no reply
    // waiting for it.
    std::vector<Bytes> frames;
};

void PrintTo(const QueueCase& c, std::ostream* out) { *out << c.name; }

class QueueAtTenX : public testing::TestWithParam<QueueCase> {};

TEST_P(QueueAtTenX, SendsWhatWasAskedForSinceTheLastStop) {
    // A move waits for the controller's reply, a stop for nothing.
    std::vector<ScriptStep> script;
    Bytes expected;
    for (const Bytes& frame : GetParam().frames) {
        // The peer takes as many bytes as the frame has, then answers. Giving a stop an answer
        // would leave a stray DEV_ACK on the line, which the next move could take for its own.
        script.push_back({frame.size(), frame == STOP ? Bytes{} : Bytes{DEV_ACK}});
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    ScriptedPeer peer(script);
    ControllerLink link;
    useTable(link, {peer.path()});
    selectPort(link, 0);
    // A link that failed to open would otherwise show up only as missing bytes at the end.
    ASSERT_EQ(link.linkProblem().detail, "");
    JogMoves moves(link);
    // The expected move frames hold for this multiplier only and have to change with it.
    moves.moveMultiplier = 10;

    // Made before the steps run, so a stop among them comes after the queue exists. The last case
    // needs the opposite and makes a queue of its own.
    JogQueue queue(moves);
    GetParam().steps(queue, moves);
    peer.finish();
    // Compared as one run of bytes, so an extra, missing or reordered frame fails as well as a
    // wrong one.
    EXPECT_EQ(peer.received(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueAtTenX,
                         testing::Values(QueueCase{"RepeatsOfOneMoveCollapse",
                                                   [](JogQueue& q, JogMoves&) {
                                                       for (int i = 0; i < 3; ++i)
                                                           q.request(JogAction::XPlus);
                                                       q.sendPending();
                                                       // Finds nothing left: the three requests became one
                                                       // waiting move, which the first call sent.
                                                       q.sendPending();
                                                   },
                                                   {X_PLUS_10}},
                                         QueueCase{"DifferentMovesKeepTheirOrder",
                                                   [](JogQueue& q, JogMoves&) {
                                                       q.request(JogAction::XPlus);
                                                       q.request(JogAction::YPlus);
                                                       // Joins the X move already waiting, although Y was
                                                       // asked for in between, and X keeps its place at the
                                                       // front. Three sends follow, so a second X frame
                                                       // would have had its chance to go out.
                                                       q.request(JogAction::XPlus);
                                                       for (int i = 0; i < 3; ++i) q.sendPending();
                                                   },
                                                   {X_PLUS_10, Y_PLUS_10}},
                                         QueueCase{"AStopDropsEveryWaitingMove",
                                                   [](JogQueue& q, JogMoves& moves) {
                                                       q.request(JogAction::XPlus);
                                                       q.request(JogAction::YPlus);
                                                       // The queue is not told directly. The sends after
                                                       // this must put nothing on the line, so STOP stays
                                                       // the only frame.
                                                       moves.stopMoves();
                                                       q.sendPending();
                                                       q.sendPending();
                                                   },
                                                   {STOP}},
                                         QueueCase{"AMoveAskedForAfterTheStopGoesOut",
                                                   [](JogQueue& q, JogMoves& moves) {
                                                       q.request(JogAction::XPlus);
                                                       moves.stopMoves();
                                                       // Only the age of a request counts: X is older than
                                                       // the stop and is dropped, Y is newer and goes out.
                                                       q.request(JogAction::YPlus);
                                                       q.sendPending();
                                                       q.sendPending();
                                                   },
                                                   {STOP, Y_PLUS_10}},
                                         QueueCase{"AStopBeforeTheQueueWasMadeDropsNothing",
                                                   [](JogQueue&, JogMoves& moves) {
                                                       moves.stopMoves();
                                                       // A queue counts stops from its own making. If it
                                                       // took the earlier one for news, the move requested
                                                       // next would be lost.
                                                       JogQueue later(moves);
                                                       later.request(JogAction::XPlus);
                                                       later.sendPending();
                                                   },
                                                   {STOP, X_PLUS_10}}),
                         [](const testing::TestParamInfo<QueueCase>& test) {
                             return test.param.name;
                         });

// One poll of the stick: whether a Stop went out just before it, what the stick asks for,
// and what may move.
struct Poll {
    bool stopBefore;
    std::vector<JogAction> asked;
    std::vector<JogAction> passed;
};

struct StickCase {
    const char* name;
    std::vector<Poll> polls;
};

void PrintTo(const StickCase& c, std::ostream* out) { *out << c.name; }

// The line comes from DriverOnPty, which already brings the test base class, so only the parameter
// interface is added here.
class StickThroughAStop : public DriverOnPty, public testing::WithParamInterface<StickCase> {};

TEST_P(StickThroughAStop, MovesOnlyWhatWasNotHeldThroughIt) {
    JogMoves moves(link);
    // Made before the first poll and kept for the whole case, because what it lets through depends
    // on earlier polls and stops.
    StickAfterStop stick(moves);
    for (std::size_t i = 0; i < GetParam().polls.size(); ++i) {
        const Poll& poll = GetParam().polls[i];
        if (poll.stopBefore) moves.stopMoves();
        EXPECT_EQ(stick.pass(poll.asked), poll.passed) << "poll " << i;
    }
}

constexpr auto L = JogAction::XMinus;
constexpr auto R = JogAction::XPlus;
constexpr auto U = JogAction::YPlus;

// In the first case the right move passes, is held back at the stop and at the next poll, and
// passes again only after a poll that asks for nothing. So the filter must see empty polls too, or
// the hold would never end. The hold covers just the moves asked for at the poll before the stop:
// with R held, a stop followed by R and U lets U through, and a stick at rest before the stop is
// not held at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickThroughAStop,
    testing::Values(StickCase{"HeldOnUntilLetGo",
                              {{false, {R}, {R}},
                               {true, {R}, {}},
                               {false, {R}, {}},
                               {false, {}, {}},
                               {false, {R}, {R}}}},
                    StickCase{"TurnedTheOtherWay", {{false, {L}, {L}}, {true, {R}, {R}}}},
                    StickCase{"TheOtherAxisIsFree", {{false, {R}, {R}}, {true, {R, U}, {U}}}},
                    StickCase{"AtRestAtTheStop", {{false, {}, {}}, {true, {R}, {R}}}},
                    StickCase{"NoStopNoHold", {{false, {R}, {R}}, {false, {R, U}, {R, U}}}}),
    [](const testing::TestParamInfo<StickCase>& test) { return test.param.name; });

}  // namespace
