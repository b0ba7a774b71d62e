// Compiles nothing: the target it belongs to precompiles the libraries' headers
// (cmake/SurvivorTargets.cmake).
