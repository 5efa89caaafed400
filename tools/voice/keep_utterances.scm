;; Loaded by md-voice into text2wave: besides the joined recording, keeps each utterance's
;; wave, the end time of each of its segments (phones and pauses, with the punctuation a pause
;; follows) and the start and end of each
;; of its words, so md-voice can lay the sentences out with pauses of its own and still knows
;; where every word is spoken.
(defvar md_utterance_count 0)

(define (md_keep_utterance utt)
  (set! md_utterance_count (+ md_utterance_count 1))
  (let ((base (format nil "%s/utterance%03d" md_utterance_dir md_utterance_count)))
    (utt.save.wave utt (string-append base ".wav") 'riff)
    (let ((fd (fopen (string-append base ".seg") "w")))
      ;; A pause also says the punctuation of the word before it: "0" for none.
      (mapcar (lambda (s)
                (format fd "%s %f %s\n" (item.name s) (item.feat s "end")
                        (if (string-equal (item.name s) "pau")
                            (item.feat s "p.R:SylStructure.parent.parent.R:Token.parent.punc")
                            "0")))
              (utt.relation.items utt 'Segment))
      (fclose fd))
    ;; A word festival split off without phones of its own ("'s") is spoken in the one before.
    (let ((fd (fopen (string-append base ".words") "w")))
      (mapcar (lambda (w)
                (let ((start (item.feat w "R:SylStructure.daughter1.daughter1.R:Segment.p.end"))
                      (end (item.feat w "R:SylStructure.daughtern.daughtern.end")))
                  (if (> end start) (format fd "%s %f %f\n" (item.name w) start end))))
              (utt.relation.items utt 'Word))
      (fclose fd)))
  utt)

(set! tts_hooks (list utt.synth md_keep_utterance save_record_wave_fp))
