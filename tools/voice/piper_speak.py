"""Speaks one narration with a Piper voice, sentence by sentence.

piper_speak.py MODEL.onnx PRONUNCIATIONS.json TEXT_FILE STRETCH OUTDIR

Writes OUTDIR/utteranceNNN.wav (16-bit mono, the voice's own rate) for each sentence, beside it
.seg (one "NAME END PUNCTUATION" a line per phone, "pau" for a pause, "0" for no punctuation) and
.words (one "WORD START END" a line per printed word), all times in seconds into the sentence:
the same as md-voice keeps from festival. The times come from the voice's own phone durations.
"""

import json
import re
import sys
import unicodedata
import wave
from pathlib import Path

import numpy as np
import onnx
import onnxruntime
from piper import PiperVoice
from piper.config import PiperConfig, SynthesisConfig
from piper.const import BOS, EOS, PAD
from piper.patch_voice_with_alignment import add_alignment_output

PUNCTUATION = {",": ",", ";": ",", ":": ",", ".": ".", "!": ".", "?": "."}
STRESS = {"ˈ", "ˌ", "ː"}
# In a pause, what stays this far under the sentence's level is breath or hiss, not speech.
QUIET_PAUSE_DB = -24
# Under this, against the sentence's level, a phone is no longer heard.
HEARD_DB = -30
PAUSE_EDGE = 0.06  # seconds of a pause, next to a word, that may still hold some of it
LONGEST_PAUSE = 0.2  # seconds
# How freely the voice varies its phones' lengths: at its own 0.8 a phone now and then runs long
# enough to put the read-along out, and each try at the pace lands somewhere else.
DURATION_NOISE = 0.333


def printed_words(text):
    """The words as a reader counts them: each run between spaces that holds a letter or digit,
    without the punctuation around it (the rule the read-along counts words by)."""

    def letter(c):
        return c.isascii() and c.isalnum() or not c.isascii()

    words = []
    for run in text.split():
        begin, end = 0, len(run)
        while begin < end and not letter(run[begin]):
            begin += 1
        while end > begin and not letter(run[end - 1]):
            end -= 1
        if begin < end:
            words.append(run[begin:end])
    return words


def load_voice(model):
    """The voice with its phone durations as a second output, on one thread: md-voice runs
    several of these at once."""
    config = json.loads(Path(f"{model}.json").read_text(encoding="utf-8"))
    graph = onnx.load(str(model))
    add_alignment_output(graph)
    options = onnxruntime.SessionOptions()
    options.intra_op_num_threads = 1
    options.inter_op_num_threads = 1
    session = onnxruntime.InferenceSession(
        graph.SerializeToString(), sess_options=options, providers=["CPUExecutionProvider"]
    )
    return PiperVoice(session=session, config=PiperConfig.from_dict(config))


def groups_of(sentence):
    """A sentence's phones as its spoken words and punctuation: [("word", phones) or
    ("punct", mark)]."""
    items, word = [], []
    for p in sentence:
        if p == " " or p in PUNCTUATION:
            if word:
                items.append(("word", word))
                word = []
            if p in PUNCTUATION:
                items.append(("punct", p))
        else:
            word.append(p)
    if word:
        items.append(("word", word))
    return items


def bare(phones):
    return [p for p in phones if p not in STRESS]


def distance(a, b):
    """Edit distance of two phone lists, stress left out, over the longer one's length."""
    longer = max(len(bare(a)), len(bare(b)))
    return edits(a, b) / longer if longer else 0.0


def edits(a, b):
    """Edit distance of two phone lists, stress left out."""
    a, b = bare(a), bare(b)
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, y in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (x != y))
    return row[-1]


def split_points(spoken, parts):
    """Where in `spoken`, the voice's phones for several printed words run together, each of
    `parts` (those words said alone) ends: the cuts that match the parts best, and of those the
    ones that share the phones out most as the parts' lengths do."""
    n, total = len(spoken), sum(len(p) for p in parts)
    if n < len(parts):
        raise ValueError(f"cannot share {n} phones among {len(parts)} words")

    def best(start, rest):
        if len(rest) == 1:
            share = abs((n - start) / n - len(rest[0]) / total)
            return edits(spoken[start:], rest[0]) + share, [n]
        choice = None
        for cut in range(start + 1, n - len(rest) + 2):
            share = abs((cut - start) / n - len(rest[0]) / total)
            cost, cuts = best(cut, rest[1:])
            cost += edits(spoken[start:cut], rest[0]) + share
            if choice is None or cost < choice[0]:
                choice = (cost, [cut] + cuts)
        return choice

    return best(0, parts)[1]


def assign(spoken, alone):
    """Which printed words each spoken word says: the voice runs short words together ("for a")
    and may say one printed word as two ("twenty-one"). Returns, per printed word, the spoken
    words and the share of each it takes: [(spoken index, first phone, end phone)]."""
    n, m = len(alone), len(spoken)
    inf = float("inf")
    best = [[inf] * (m + 1) for _ in range(n + 1)]
    step = [[None] * (m + 1) for _ in range(n + 1)]
    best[0][0] = 0.0
    for i in range(n + 1):
        for j in range(m + 1):
            if best[i][j] == inf:
                continue
            for words in range(1, 4):
                for heard in range(1, 4):
                    if (words > 1 and heard > 1) or i + words > n or j + heard > m:
                        continue
                    said = [p for k in range(j, j + heard) for p in spoken[k]]
                    meant = [p for k in range(i, i + words) for p in alone[k]]
                    c = best[i][j] + distance(said, meant) + 0.3 * (words + heard - 2)
                    if c < best[i + words][j + heard]:
                        best[i + words][j + heard] = c
                        step[i + words][j + heard] = (words, heard)
    if best[n][m] == inf:
        raise ValueError(f"cannot match {m} spoken words to {n} printed words")
    spans = [None] * n
    i, j = n, m
    while i > 0:
        words, heard = step[i][j]
        i, j = i - words, j - heard
        if words == 1:
            spans[i] = [(k, 0, len(spoken[k])) for k in range(j, j + heard)]
        else:
            cuts = split_points(spoken[j], alone[i : i + words])
            begin = 0
            for k, end in enumerate(cuts):
                spans[i + k] = [(j, begin, end)]
                begin = end
    return spans


def alone_phones(voice, word, names):
    said = names.get(said_as_name(word, names))
    if said:
        return list(said)
    phones = [p for sentence in voice.phonemize(word) for p in sentence]
    return [p for p in phones if p != " " and p not in PUNCTUATION]


def said_as_name(word, names):
    """The key of `names` that `word` is, possibly possessive ("Mibbet's"), or None."""
    base = re.sub(r"['’]s$", "", word.strip("“”‘’\"'«»"))
    return base if base in names else None


def name_phones(word, names):
    base = said_as_name(word, names)
    phones = list(unicodedata.normalize("NFD", names[base]))
    if re.search(r"['’]s\W*$", word):
        phones.append("s" if bare(phones)[-1] in "ptkfθ" else "z")
    return phones


def speak(voice, names, text, stretch, out):
    sentences = [groups_of(s) for s in voice.phonemize(text)]
    spoken = [phones for s in sentences for kind, phones in s if kind == "word"]
    printed = printed_words(text)
    alone = [alone_phones(voice, w, names) for w in printed]
    spans = assign(spoken, alone)

    # A name said as a whole word of its own takes the table's phones, so every page says it
    # the same way.
    for w, span in zip(printed, spans):
        heard = span[0][0]
        if said_as_name(w, names) and span == [(heard, 0, len(spoken[heard]))]:
            spoken[heard][:] = name_phones(w, names)
            span[0] = (heard, 0, len(spoken[heard]))

    known = voice.config.phoneme_id_map
    rate = voice.config.sample_rate
    first_word = 0
    for number, items in enumerate(sentences, 1):
        # The sentence's phones with, for each spoken word, where its phones lie among them.
        phones, marks, where = [], [], {}
        index = first_word
        for kind, value in items:
            if kind == "punct":
                phones.append(value)
                marks.append(PUNCTUATION[value])
                continue
            if phones and phones[-1] != " ":
                phones.append(" ")
                marks.append("")
            kept = [p for p in value if p in known]
            where[index] = (len(phones), [i for i, p in enumerate(value) if p in known])
            phones.extend(kept)
            marks.extend([""] * len(kept))
            index += 1
        audio, samples = voice.phoneme_ids_to_audio(
            voice.phonemes_to_ids(phones), synthesis(voice.config, stretch), include_alignments=True
        )
        if samples is None:
            raise RuntimeError("the voice gives no phone durations")
        # Each phone's samples: its own ids, then the pad after it, which the voice spends
        # passing to the next phone: a phone ends halfway through its pad.
        pad = len(known.get(PAD, []))
        ends, k, total = [], 0, 0
        for p in [BOS] + phones + [EOS]:
            own = int(np.sum(samples[k : k + len(known[p])]))
            k += len(known[p])
            gap = 0
            if p != EOS:
                gap = int(np.sum(samples[k : k + pad]))
                k += pad
            ends.append(total + own + gap / 2)
            total += own + gap
        audio = np.asarray(audio, dtype=np.float32).reshape(-1)
        length = len(audio) / rate
        ends = np.minimum(np.array(ends) / rate, length)
        every = [BOS] + phones + [EOS]
        runs = pause_runs(every)
        end_where_heard(audio, rate, ends, runs)
        quieten_pauses(audio, rate, ends, runs)
        audio, ends = shorten_pauses(audio, rate, ends, runs)

        base = Path(out) / f"utterance{number:03d}"
        with wave.open(str(base.with_suffix(".wav")), "wb") as wav:
            wav.setnchannels(1)
            wav.setsampwidth(2)
            wav.setframerate(rate)
            wav.writeframes((np.clip(audio, -1, 1) * 32767).astype("<i2").tobytes())
        every_mark = [""] + marks + [""]
        in_run = {i: run for run in runs for i in range(run[0], run[1] + 1)}
        with open(base.with_suffix(".seg"), "w", encoding="utf-8") as seg:
            for i, end in enumerate(ends):
                if i not in in_run:
                    seg.write(f"ph {end:.5f} 0\n")
                elif i == in_run[i][1]:
                    first, last = in_run[i]
                    mark = next((m for m in every_mark[first : last + 1] if m), "0")
                    seg.write(f"pau {end:.5f} {mark}\n")
        with open(base.with_suffix(".words"), "w", encoding="utf-8") as words:
            for w, span in zip(printed, spans):
                inside = [s for s in span if s[0] in where]
                if not inside:
                    continue
                times = []
                for spoken_index, begin, end in inside:
                    offset, keep = where[spoken_index]
                    placed = [offset + n for n, i in enumerate(keep) if begin <= i < end]
                    if placed:
                        # Phone i of `phones` is every[i + 1]: it starts where every[i] ends.
                        times += [ends[placed[0]], ends[placed[-1] + 1]]
                if times:
                    words.write(f"{w} {min(times):.5f} {max(times):.5f}\n")
        first_word = index


def pause_runs(phones):
    """The pauses among a sentence's phones, as (first, last) index: its start and its end, and
    each punctuation mark with the space the voice says after it."""
    runs = []
    for i, p in enumerate(phones):
        pause = p in PUNCTUATION or p in (BOS, EOS)
        if pause or (p == " " and runs and runs[-1][1] == i - 1):
            if runs and runs[-1][1] == i - 1:
                runs[-1] = (runs[-1][0], i)
            else:
                runs.append((i, i))
    return runs


def span_of(ends, run, rate):
    first, last = run
    return int((ends[first - 1] if first else 0.0) * rate), int(ends[last] * rate)


def levels(audio, rate):
    """The level about each sample, over 10 ms."""
    window = rate // 100
    return np.sqrt(np.convolve(audio**2, np.ones(window) / window, mode="same"))


def end_where_heard(audio, rate, ends, runs):
    """Moves the end of each phone before a pause back to where it is last heard: a word's last
    stop is often closed without a burst, so the voice's frames for it stay silent and the word
    would seem to go on. Only the quiet end of that one phone moves."""
    level = levels(audio, rate)
    heard = np.sqrt(np.mean(audio**2)) * 10 ** (HEARD_DB / 20) if len(audio) else 0
    for first, _ in runs:
        if first < 2:
            continue
        a, b = int(ends[first - 2] * rate), int(ends[first - 1] * rate)
        loud = np.nonzero(level[a:b] > heard)[0]
        ends[first - 1] = (a + (loud[-1] + 1 if len(loud) else 0)) / rate


def quieten_pauses(audio, rate, ends, runs):
    """Silences the breath and hiss the voice leaves in its pauses (far under its speech, but
    heard in a quiet room): near the words around a pause, where it stays that quiet, with the
    gain falling over a few milliseconds so their tails keep their shape; further in, wholly."""
    window = rate // 100
    speech = np.sqrt(np.mean(audio**2)) if len(audio) else 0
    quiet = levels(audio, rate) < speech * 10 ** (QUIET_PAUSE_DB / 20)
    gain = np.ones(len(audio))
    edge = int(PAUSE_EDGE * rate)
    for run in runs:
        a, b = span_of(ends, run, rate)
        gain[a:b] = np.where(quiet[a:b], 0.0, 1.0)
        if b - a > 2 * edge:
            gain[a + edge : b - edge] = 0.0
    ramp = np.ones(window) / window
    audio *= np.minimum(gain, np.convolve(gain, ramp, mode="same"))


def shorten_pauses(audio, rate, ends, runs):
    """The voice's pauses inside a sentence cut to at most LONGEST_PAUSE, from their middle (which
    is silent by now): md-voice gives each the length the pace wants. Returns the audio and the
    phones' ends."""
    keep = np.ones(len(audio), dtype=bool)
    ends = np.array(ends, dtype=float)
    for run in reversed(runs):
        if run[0] == 0 or run[1] == len(ends) - 1:
            continue  # the sentence's own start and end: md-voice keeps only a little of them
        a, b = span_of(ends, run, rate)
        extra = (b - a) - int(LONGEST_PAUSE * rate)
        if extra <= 0:
            continue
        middle = (a + b) // 2
        keep[middle - extra // 2 : middle - extra // 2 + extra] = False
        ends[run[0] : run[1]] = np.minimum(ends[run[0] : run[1]], ends[run[1]] - extra / rate)
        ends[run[1] :] -= extra / rate
    return audio[keep], ends


def synthesis(config, stretch):
    return SynthesisConfig(
        length_scale=config.length_scale * stretch,
        noise_w_scale=min(config.noise_w_scale, DURATION_NOISE),
        normalize_audio=False,
    )


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: piper_speak.py MODEL.onnx PRONUNCIATIONS.json TEXT_FILE STRETCH OUTDIR")
    model, table, text_file, stretch, out = sys.argv[1:]
    names = json.loads(Path(table).read_text(encoding="utf-8"))
    text = Path(text_file).read_text(encoding="utf-8").strip()
    speak(load_voice(model), names, text, float(stretch), out)


if __name__ == "__main__":
    main()
