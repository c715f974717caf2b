// Loaded by the trace tests: two promise rejections that nobody handles, one with a stack.
Promise.reject(new Error("nobody waits"));
Promise.reject("plain");
