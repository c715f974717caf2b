// Loaded by the trace tests: its error must reach the trace log with this file's address and the
// line number of the throw below.
//
//
//
//
//
//
//
//
function fail() {
    throw new Error("fixture failure");
}
fail();
