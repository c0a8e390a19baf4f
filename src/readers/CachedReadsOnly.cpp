#include "CachedReadsOnly.h"

namespace {
thread_local int scopes = 0;
}  // namespace

CachedReadsOnly::CachedReadsOnly() { ++scopes; }

CachedReadsOnly::~CachedReadsOnly() { --scopes; }

bool CachedReadsOnly::active() { return scopes > 0; }
