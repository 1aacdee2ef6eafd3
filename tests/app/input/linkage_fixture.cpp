// A library that calls a function it defines itself, built in the ways a distribution may
// link it; its callers' names tell the builds apart.
extern "C" int fixtureClock() { return 1; }
extern "C" int fixtureOwnClock() { return 1; }

extern "C" int FIXTURE_CALLER() { return fixtureClock() + 10 * fixtureOwnClock(); }
