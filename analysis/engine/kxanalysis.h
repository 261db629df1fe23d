/* The analysis engine's C interface: everything that needs ICU (words,
 * folding, collation, counting, the search for candidate lines) behind one
 * table of functions, so that a program can load the engine late with dlopen
 * and no exception or C++ type crosses between two runtimes.
 *
 * Text is UTF-8 throughout. Functions that fill a caller's buffer return the
 * length the whole result needs; a result longer than `capacity` is cut, and
 * the caller asks again with a buffer of that length. */
#ifndef KX_ANALYSIS_ENGINE_KXANALYSIS_H
#define KX_ANALYSIS_ENGINE_KXANALYSIS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KXA_VERSION 6

/* The one entry point: dlsym(handle, KXA_ENTRY). */
#define KXA_ENTRY "kxa_api_table"

/* Word options. */
enum {
    KXA_CASE = 1,    /* case counts: words are compared after NFC only */
    KXA_NUMBERS = 2, /* numbers are words */
    KXA_FULL_FOLD = 4, /* full case folding ("daß" and "dass" one word), not simple */
};

/* A position where no word sequence goes on: a sentence ends there (., !,
 * ? or a character with the Sentence_Terminal property), or a number stands
 * there while numbers are not words. */
#define KXA_BREAK UINT32_MAX

/* Why counting failed: what counts_failed says. */
enum {
    KXA_FINE = 0,
    KXA_OUT_OF_MEMORY = 1,
    KXA_NO_TEMPORARY = 2, /* the temporary file could not be made */
    KXA_DISK_FULL = 3,    /* writing the temporary file */
    KXA_IO_ERROR = 4,     /* writing or reading the temporary file */
    KXA_ICU_FAILED = 5,
};

/* What a segment is, from its word-break rule status. */
enum {
    KXA_OTHER = 0,   /* blanks, punctuation */
    KXA_NUMBER = 1,  /* [100, 200) */
    KXA_LETTERS = 2, /* letters, kana, ideographs: [200, 500) */
};

typedef struct kxa_segmenter kxa_segmenter; /* one per thread */
typedef struct kxa_collator kxa_collator;   /* shared by threads, read-only */
typedef struct kxa_counts kxa_counts;       /* word types, counts, references */
typedef struct kxa_feed kxa_feed;           /* one thread's way into a shared table */
typedef struct kxa_pattern kxa_pattern;     /* search terms */

/* Called for every segment that is a word (KXA_LETTERS) or number. */
typedef void (*kxa_word_fn)(void* context, size_t start, size_t length, int kind);

/* One word type of a count table. `key` is the compared form, `shown` the
 * first occurrence lower-cased; neither is NUL-terminated. */
typedef struct kxa_type {
    const char* key;
    size_t key_length;
    const char* shown;
    size_t shown_length;
    uint64_t count;
    uint64_t references; /* references, when kept: one per occurrence */
    uint64_t texts;      /* the texts that hold it */
} kxa_type;

/* One reference of a word type: a text (its number in the run) and a line,
 * once for every occurrence, so that a line with the word twice is there twice. */
typedef struct kxa_reference {
    uint32_t text;
    uint64_t line;
} kxa_reference;

typedef struct kxa_api {
    int version;

    /* Word segmentation (UAX #29), in two tiers with one result: ASCII
     * pieces by a table, everything else by ICU. Returns 0, or -1 when ICU
     * failed. */
    kxa_segmenter* (*segmenter_new)(void);
    void (*segmenter_free)(kxa_segmenter*);
    int (*segment)(kxa_segmenter*, const char* text, size_t length, kxa_word_fn fn, void* context);
    /* The same through ICU alone: the yardstick of the fast tier. */
    int (*segment_icu)(kxa_segmenter*, const char* text, size_t length, kxa_word_fn fn, void* context);

    /* The compared form of a word: simple case folding (full with
     * KXA_FULL_FOLD) and NFC, or NFC alone with KXA_CASE. */
    size_t (*fold)(const char* word, size_t length, int options, char* out, size_t capacity);
    /* The shown form of a word: lower-cased (root locale). */
    size_t (*lower)(const char* word, size_t length, char* out, size_t capacity);
    /* NFC, for text that is shown. */
    size_t (*nfc)(const char* text, size_t length, char* out, size_t capacity);

    /* The collator of the user's locale: LC_ALL, LC_COLLATE, LANG in that
     * order; C, POSIX and C.* give the root collation. NULL when ICU failed. */
    kxa_collator* (*collator_new)(void);
    /* The collator of a named locale ("de_DE"; "" or "C" for root). */
    kxa_collator* (*collator_of)(const char* locale);
    void (*collator_free)(kxa_collator*);
    /* A sort key: keys compare as the words do, with memcmp. */
    size_t (*sort_key)(const kxa_collator*, const char* text, size_t length, unsigned char* out, size_t capacity);
    /* The same key through ICU alone: the yardstick of the keys made without it. */
    size_t (*sort_key_icu)(const kxa_collator*, const char* text, size_t length, unsigned char* out, size_t capacity);
    /* The locale name the collator was made for ("root" for the root collation). */
    const char* (*collator_locale)(const kxa_collator*);

    /* Counting. `options` are the word options; `references` keeps the
     * (text, line) of every occurrence of every type, spilled to a private
     * temporary file past 32 MB. */
    kxa_counts* (*counts_new)(int options, int references);
    void (*counts_free)(kxa_counts*);
    /* Segments, folds and counts one piece of text of `line` of `text`.
     * Returns 0, or -1 when the table has failed (counts_failed says why). The last words are
     * looked up in a batch when the table is next read or added to: a table
     * is read by one thread at a time until its first read. */
    int (*counts_add)(kxa_counts*, kxa_segmenter*, const char* piece, size_t length, uint32_t text, uint64_t line);
    /* Adds every type of `from`, all of whose texts come after those of
     * `into`, keeping the first occurrence's shown form. `from` is left empty. */
    int (*counts_merge)(kxa_counts* into, kxa_counts* from);
    size_t (*counts_types)(const kxa_counts*);
    uint64_t (*counts_tokens)(const kxa_counts*);
    /* Type `index`, 0 <= index < counts_types, in the order first seen. */
    void (*counts_type)(const kxa_counts*, size_t index, kxa_type* out);
    /* The references of type `index`, in text and line order: fills up to
     * `capacity` from `first` on and returns how many it filled. Any order
     * works; the order given to counts_order is fast. */
    size_t (*counts_references)(kxa_counts*, size_t index, uint64_t first, kxa_reference* out, size_t capacity);
    /* Why counting or reading references failed: KXA_FINE (0) or the
     * first failure's kind. `error_number`, when not NULL, gets the
     * system's error number of that failure (0 when there is none). */
    int (*counts_failed)(const kxa_counts*, int* error_number);

    /* Search terms: words, patterns with '*' and '?', compared as words
     * are, or /RE/: an ICU regular expression matched against a whole
     * word's compared form, case-insensitive unless KXA_CASE. NULL for
     * terms with nothing to find. A pattern with a /RE/ term is used by one
     * thread at a time. */
    kxa_pattern* (*pattern_new)(const char* const* terms, const size_t* lengths, size_t count, int options);
    void (*pattern_free)(kxa_pattern*);
    /* The offset of the first byte of the first line, from `from` on, that
     * may hold a hit (the literal parts of a term, ASCII letters in any case,
     * or a character whose folding is ASCII); `length` when none. The caller
     * segments only such lines. */
    size_t (*pattern_candidate)(const kxa_pattern*, const char* text, size_t length, size_t from);
    /* The word (as found in the text) is a hit for some term: nonzero. */
    int (*pattern_match)(const kxa_pattern*, const char* word, size_t length);

    /* The order in which references will be read (a permutation of the
     * types, say alphabetical): reading them in that order reads a spilled
     * temporary file in few passes. Returns 0, or -1 when out of memory. */
    int (*counts_order)(kxa_counts*, const uint32_t* order, size_t count);

    /* The folder where the temporary files are made: TMPDIR, else /tmp. */
    const char* (*temporary_folder)(void);

    /* Counts a piece as counts_add does, its words looked up at once, and
     * gives its positions in order: the type index of each word counted,
     * and KXA_BREAK between two words that no word sequence spans (also
     * first or last, for a break at the piece's edge). `*positions` is the
     * table's own array, valid until the next call. Returns 0, or -1. */
    int (*counts_positions)(kxa_counts*, kxa_segmenter*, const char* piece, size_t length, uint32_t text, uint64_t line,
                            const uint32_t** positions, size_t* count);

    /* What is wrong with a search term, for the user: a /RE/ term that is
     * not a regular expression. Returns the message's length, 0 for a term
     * that is fine. */
    size_t (*pattern_error)(const char* term, size_t length, int options, char* out, size_t capacity);

    /* A table counted by `feeds` threads at once, with no references: its
     * types are shared out by hash between parts of their own, so that it
     * takes the memory of one table. It is added to through its feeds only,
     * and read as any table once every feed is freed. */
    kxa_counts* (*counts_new_shared)(int options, unsigned feeds);
    /* Feed `number` (0 <= number < feeds): the texts a feed counts come in
     * order, and all after those of the feeds numbered below it. NULL when
     * out of memory. */
    kxa_feed* (*feed_new)(kxa_counts*, unsigned number);
    /* As counts_add, into the feed's table. */
    int (*feed_add)(kxa_feed*, kxa_segmenter*, const char* piece, size_t length, uint32_t text, uint64_t line);
    /* Counts the words the feed still holds; a failure is the table's. */
    void (*feed_free)(kxa_feed*);
    /* Once every feed is freed: puts part `part` (0 <= part < feeds) of a
     * shared table in the order first seen, which reading does for the parts
     * left. Parts may be settled by threads side by side. */
    void (*counts_settle)(kxa_counts*, unsigned part);
    /* Once every part is settled: puts the types feed `feed` met first in
     * their place in the order first seen, which reading does for the feeds
     * left. Feeds may be placed by threads side by side. */
    void (*counts_place)(kxa_counts*, unsigned feed);

} kxa_api;

/* The table; in the library as the symbol KXA_ENTRY names. */
const kxa_api* kxa_api_table(void);

#ifdef __cplusplus
}
#endif

#endif
