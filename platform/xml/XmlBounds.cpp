// Bounds of a transformation. libxslt has no time or memory limit of its own: its debugger hook
// runs before every instruction and can stop the transformation, the XPath context counts its
// steps, and allocations go through functions that count what the libraries hold and refuse what
// would pass the memory bound while a transformation runs.
#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlLoadBounds.h"
#include "platform/xml/XmlState.h"

#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <mutex>

using namespace xmldom;

namespace {

// The limits are set on the main thread (settings) while a load may run beside it.
std::mutex g_limitsLock;
XsltLimits g_limits;
XmlLoadLimits g_loadLimits;
// A thread's pinned limits, in force on it instead of the shared ones.
thread_local const XsltLimits* t_pinnedXslt = nullptr;
thread_local const XmlLoadLimits* t_pinnedLoad = nullptr;

enum Tripped { None, Time, Memory, Steps };

// The one transformation being bounded (transformations do not nest).
struct WatchState {
    bool active = false;
    size_t limit = 0; // allocation total the libraries may reach
    std::chrono::steady_clock::time_point deadline;
    xsltTransformContextPtr ctxt = nullptr;
    Tripped tripped = None;
};

// The one load being bounded: what the libraries may hold until it ends.
struct LoadWatch {
    bool active = false;
    bool refused = false;
    size_t limit = 0;
};

// Per thread: a load may run beside the main thread, and each counts and bounds only what it
// allocates itself. (What one thread frees of another's is taken off the freeing thread's count,
// never below nothing; loads free what they made on their own thread.)
struct ThreadBounds {
    size_t held = 0; // bytes the XML libraries hold (as far as this allocator has seen them)
    WatchState watch;
    LoadWatch load;
};
thread_local ThreadBounds t_bounds;

// libxslt's debugger status and hooks are one for the process: on while any bound watches.
std::mutex g_debugLock;
int g_watching = 0;

void Stop(Tripped why) {
    if (t_bounds.watch.tripped == None) t_bounds.watch.tripped = why;
    if (t_bounds.watch.ctxt) t_bounds.watch.ctxt->state = XSLT_STATE_STOPPED;
}

bool Refuse(size_t more) {
    if (t_bounds.load.active && t_bounds.held + more > t_bounds.load.limit) {
        t_bounds.load.refused = true;
        if (t_bounds.watch.active) Stop(Memory);
        return true;
    }
    if (!t_bounds.watch.active || t_bounds.held + more <= t_bounds.watch.limit) return false;
    Stop(Memory);
    return true;
}

void Took(void* p) {
    if (p) t_bounds.held += malloc_usable_size(p);
}

void Gave(void* p) {
    const size_t n = malloc_usable_size(p);
    t_bounds.held = t_bounds.held > n ? t_bounds.held - n : 0;
}

void* CountedMalloc(size_t n) {
    if (Refuse(n)) return nullptr;
    void* p = std::malloc(n);
    Took(p);
    return p;
}

void* CountedRealloc(void* p, size_t n) {
    const size_t old = p ? malloc_usable_size(p) : 0;
    if (n > old && Refuse(n - old)) return nullptr;
    void* q = std::realloc(p, n);
    if (!q) return nullptr;
    t_bounds.held = t_bounds.held > old ? t_bounds.held - old : 0;
    Took(q);
    return q;
}

void CountedFree(void* p) {
    if (!p) return;
    Gave(p);
    std::free(p);
}

char* CountedStrdup(const char* s) {
    const size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(CountedMalloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}

// Runs before every instruction and template of a transformation that a bound watches.
void OnInstruction(xmlNodePtr, xmlNodePtr, xsltTemplatePtr, xsltTransformContextPtr ctxt) {
    if (!t_bounds.watch.active || ctxt != t_bounds.watch.ctxt) return;
    if (std::chrono::steady_clock::now() > t_bounds.watch.deadline) Stop(Time);
    if (ctxt->xpathCtxt && ctxt->xpathCtxt->opLimit && ctxt->xpathCtxt->opCount >= ctxt->xpathCtxt->opLimit)
        Stop(Steps);
}

int OnCall(xsltTemplatePtr, xmlNodePtr) {
    return 1;
}

void OnReturn() {}

} // namespace

XsltLimits GetXsltLimits() {
    if (t_pinnedXslt) return *t_pinnedXslt;
    std::lock_guard<std::mutex> hold(g_limitsLock);
    return g_limits;
}

void SetXsltLimits(const XsltLimits& limits) {
    std::lock_guard<std::mutex> hold(g_limitsLock);
    g_limits = limits;
}

XmlLoadLimits GetXmlLoadLimits() {
    if (t_pinnedLoad) return *t_pinnedLoad;
    std::lock_guard<std::mutex> hold(g_limitsLock);
    return g_loadLimits;
}

void SetXmlLoadLimits(const XmlLoadLimits& limits) {
    std::lock_guard<std::mutex> hold(g_limitsLock);
    g_loadLimits = limits;
}

CPinnedXmlLimits::CPinnedXmlLimits(const XmlLoadLimits& load, const XsltLimits& xslt) : m_load(load), m_xslt(xslt) {
    t_pinnedLoad = &m_load;
    t_pinnedXslt = &m_xslt;
}

CPinnedXmlLimits::~CPinnedXmlLimits() {
    t_pinnedLoad = nullptr;
    t_pinnedXslt = nullptr;
}

bool CPinnedXmlLimits::AreSet(const XmlLoadLimits& load, const XsltLimits& xslt) {
    std::lock_guard<std::mutex> hold(g_limitsLock);
    return load.fileBytes == g_loadLimits.fileBytes && load.memoryBytes == g_loadLimits.memoryBytes &&
           xslt.seconds == g_limits.seconds && xslt.bytes == g_limits.bytes &&
           xslt.xpathSteps == g_limits.xpathSteps && xslt.templateDepth == g_limits.templateDepth;
}

void PrepareXmlLibraries() {
    // The first capture initialises the libraries and installs their handlers.
    xmldom::CErrorCapture capture;
}

CXmlLoadBound::CXmlLoadBound() : m_bOuter(!t_bounds.load.active) {
    if (!m_bOuter) return;
    t_bounds.load.active = true;
    t_bounds.load.refused = false;
    const size_t room = std::numeric_limits<size_t>::max() - t_bounds.held;
    const size_t budget = GetXmlLoadLimits().memoryBytes;
    t_bounds.load.limit = budget > room ? std::numeric_limits<size_t>::max() : t_bounds.held + budget;
}

CXmlLoadBound::~CXmlLoadBound() {
    if (m_bOuter) t_bounds.load.active = false;
}

bool CXmlLoadBound::Exceeded() const {
    return t_bounds.load.refused;
}

namespace xmldom {

void InstallCountingAllocator() {
    xmlMemSetup(CountedFree, CountedMalloc, CountedRealloc, CountedStrdup);
}

CTransformBound::CTransformBound() {
    const XsltLimits limits = GetXsltLimits();
    t_bounds.watch = WatchState();
    t_bounds.watch.limit = t_bounds.held + limits.bytes;
    t_bounds.watch.deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(limits.seconds));
    t_bounds.watch.active = true;
    std::lock_guard<std::mutex> hold(g_debugLock);
    if (g_watching++ > 0) return;
    void* hooks[3] = {(void*)OnInstruction, (void*)OnCall, (void*)OnReturn};
    xsltSetDebuggerCallbacks(3, hooks);
    xsltSetDebuggerStatus(XSLT_DEBUG_RUN);
}

CTransformBound::~CTransformBound() {
    {
        std::lock_guard<std::mutex> hold(g_debugLock);
        if (--g_watching == 0) xsltSetDebuggerStatus(XSLT_DEBUG_NONE);
    }
    t_bounds.watch.active = false;
    t_bounds.watch.ctxt = nullptr;
}

void CTransformBound::Watch(xsltTransformContextPtr ctxt) {
    t_bounds.watch.ctxt = ctxt;
    if (!ctxt) return;
    const XsltLimits limits = GetXsltLimits();
    if (ctxt->xpathCtxt) ctxt->xpathCtxt->opLimit = limits.xpathSteps;
    if (limits.templateDepth > 0) ctxt->maxTemplateDepth = limits.templateDepth;
}

std::string CTransformBound::Exceeded() const {
    const XsltLimits limits = GetXsltLimits();
    Tripped why = t_bounds.watch.tripped;
    if (why == None && t_bounds.watch.ctxt && t_bounds.watch.ctxt->xpathCtxt && t_bounds.watch.ctxt->xpathCtxt->opLimit &&
        t_bounds.watch.ctxt->xpathCtxt->opCount >= t_bounds.watch.ctxt->xpathCtxt->opLimit)
        why = Steps;
    char buf[160];
    switch (why) {
    case Time:
        snprintf(buf, sizeof buf, "The transformation was stopped after %g seconds.", limits.seconds);
        return buf;
    case Memory:
        snprintf(buf, sizeof buf, "The transformation was stopped: it needed more than %zu bytes of memory.",
                 limits.bytes);
        return buf;
    case Steps:
        snprintf(buf, sizeof buf, "The transformation was stopped after %lu XPath steps.",
                 limits.xpathSteps);
        return buf;
    default:
        return std::string();
    }
}

} // namespace xmldom
