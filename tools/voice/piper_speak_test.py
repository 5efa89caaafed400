"""The parts of piper_speak.py that decide where each printed word lies in what the voice says."""

import unittest

import numpy as np

import piper_speak as ps


def phones(text):
    return list(text)


class PrintedWords(unittest.TestCase):
    def test_counts_words_as_the_read_along_does(self):
        cases = {
            "Hooray, time for an adventure!": ["Hooray", "time", "for", "an", "adventure"],
            "Let's go -- now!": ["Let's", "go", "now"],
            "Twenty-one cats.": ["Twenty-one", "cats"],
            # Letters beyond ASCII count as letters, curly quotes too, as the read-along has it.
            "  “Mibbet’s hat,” she said.": ["“Mibbet’s", "hat,”", "she", "said"],
        }
        for text, words in cases.items():
            self.assertEqual(ps.printed_words(text), words, text)


class Assign(unittest.TestCase):
    def test_each_printed_word_finds_what_the_voice_said_for_it(self):
        # The voice runs "for a" together and says "twenty-one" as two words.
        spoken = [phones("fəɹə"), phones("wˈɔːk"), phones("twˈɛnti"), phones("wˈɒn")]
        alone = [phones("fˈɔː"), phones("ɐ"), phones("wˈɔːk"), phones("twˈɛntiwˈɒn")]
        spans = ps.assign(spoken, alone)
        self.assertEqual(spans[0], [(0, 0, 3)])  # "fəɹ"
        self.assertEqual(spans[1], [(0, 3, 4)])  # "ə"
        self.assertEqual(spans[2], [(1, 0, 5)])
        self.assertEqual(spans[3], [(2, 0, 7), (3, 0, 4)])

    def test_one_to_one_when_nothing_runs_together(self):
        spoken = [phones("kan"), phones("juː"), phones("tˈap")]
        self.assertEqual(
            ps.assign(spoken, spoken), [[(0, 0, 3)], [(1, 0, 3)], [(2, 0, 4)]]
        )

    def test_words_that_cannot_be_matched_fail(self):
        with self.assertRaises(ValueError):
            ps.assign([phones("a")] * 8, [phones("a")])


class Names(unittest.TestCase):
    names = {"Mibbet": "mˈɪbɪt", "Dorran": "dˈɒɹən"}

    def test_a_name_and_its_possessive_take_the_tables_phones(self):
        self.assertEqual(ps.name_phones("Mibbet", self.names), phones("mˈɪbɪt"))
        self.assertEqual(ps.name_phones("Mibbet's", self.names), phones("mˈɪbɪts"))
        self.assertEqual(ps.name_phones("Dorran’s", self.names), phones("dˈɒɹənz"))
        self.assertEqual(ps.said_as_name("“Mibbet’s", self.names), "Mibbet")
        self.assertIsNone(ps.said_as_name("Mibbets", self.names))


class Pauses(unittest.TestCase):
    def test_a_mark_and_the_space_after_it_are_one_pause(self):
        every = ["^", "a", ",", " ", "b", " ", "c", ".", "$"]
        self.assertEqual(ps.pause_runs(every), [(0, 0), (2, 3), (7, 8)])

    def test_a_long_pause_inside_is_cut_and_the_words_after_it_move_with_it(self):
        rate = 1000
        every = ["^", "a", ",", "b", "$"]
        ends = [0.1, 0.3, 1.0, 1.2, 1.3]  # the comma's pause lasts 0.7 s
        audio = np.arange(1300, dtype=np.float32)
        cut, moved = ps.shorten_pauses(audio, rate, ends, ps.pause_runs(every))
        self.assertAlmostEqual(moved[2] - moved[1], ps.LONGEST_PAUSE)
        self.assertAlmostEqual(moved[3] - moved[2], 0.2)  # "b" keeps its length
        self.assertEqual(len(cut), 1300 - 500)
        # What is left of the pause still joins "a" to "b": the samples around are untouched.
        self.assertEqual(cut[int(moved[1] * rate) - 1], 299)
        self.assertEqual(cut[int(moved[2] * rate)], 1000)

    def test_a_word_before_a_pause_ends_where_it_is_last_heard(self):
        rate = 1000
        # "a" sounds for 200 ms of its 400; the quiet rest was a stop closed without a burst.
        audio = np.concatenate([np.zeros(100), np.full(200, 0.5), np.zeros(500)])
        every = ["^", "a", ",", "b", "$"]
        ends = [0.1, 0.5, 0.6, 0.8, 0.8]
        ps.end_where_heard(audio.astype(np.float32), rate, ends, ps.pause_runs(every))
        self.assertAlmostEqual(ends[1], 0.305, delta=0.006)
        self.assertEqual(ends[0], 0.1)  # nothing before the first phone moves

    def test_breath_in_a_pause_is_silenced_and_the_words_are_not(self):
        rate = 1000
        audio = np.concatenate([np.full(300, 0.5), np.full(400, 0.01), np.full(300, 0.5)])
        audio = audio.astype(np.float32) * np.sign(np.sin(np.arange(1000)))
        every = ["^", "a", ",", "b", "$"]
        ends = [0.0, 0.3, 0.7, 1.0, 1.0]
        ps.quieten_pauses(audio, rate, ends, ps.pause_runs(every))
        self.assertTrue(np.all(audio[320:680] == 0))
        self.assertAlmostEqual(float(np.max(np.abs(audio[:290]))), 0.5)
        self.assertAlmostEqual(float(np.max(np.abs(audio[710:]))), 0.5)


if __name__ == "__main__":
    unittest.main()
